#pragma once
// Writes the font file of every alias of the font table into the bundle's
// "fonts" folder, each face merged from every subset its pinned font package
// ships (Latin, Latin Extended, Cyrillic, Greek, Vietnamese, …), and the letters
// of names its package lacks lent by the Debian faces of FontFills.h, so that a
// name in any of those scripts is set in the one face; then registers them, so that
// the artwork's lettering uses the same fonts as the application.
#include <QString>
#include <QStringList>

namespace FontBundle {
// An empty string on success, otherwise what went wrong. The bundle folder must
// be the one Bundle reads (WISHREEL_RESOURCES). `merger` is the program and
// arguments that merge subset files; the output file and the subsets are appended.
QString install(const QString& nodeModules, const QString& bundleDir, const QStringList& merger);
} // namespace FontBundle

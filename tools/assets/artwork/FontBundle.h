#pragma once
// Copies the font file of every alias of the font table from the pinned font
// packages into the bundle's "fonts" folder and registers them, so that the
// artwork's lettering uses the same fonts as the application.
#include <QString>

namespace FontBundle {
// An empty string on success, otherwise what went wrong. The bundle folder must
// be the one Bundle reads (WISHREEL_RESOURCES).
QString install(const QString& nodeModules, const QString& bundleDir);
} // namespace FontBundle

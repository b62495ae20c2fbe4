#pragma once
// The last row (or tile) of a picker that lists only the first files of a
// large folder: "N more — Browse…" tells how many are left out and opens a
// file dialog on that folder, so that every file can still be reached.
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace MoreFiles {

// "1 more — Browse…": the row's text, and what a screen reader says for it.
QString rowText(qsizetype more);

// Opens a file dialog (window-modal, returning at once) on `folder`, offering the files whose names
// match `patterns`; `chosen` gets the files picked, and is not called when the dialog is cancelled.
// While one is open, asking again returns it.
QFileDialog* browse(QWidget* parent, const QString& folder, const QString& kind, const QStringList& patterns,
                    bool several, std::function<void(const QStringList& paths)> chosen);

} // namespace MoreFiles

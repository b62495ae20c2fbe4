/*
 * Words the row for files left out of a list, and opens a file dialog that is found again by its
 * object name while it exists.
 */
#include "MoreFiles.h"

#include <QFileDialog>

namespace MoreFiles {

QString rowText(qsizetype more) {
    return QString("%1 more — Browse…").arg(more);
}

QFileDialog* browse(QWidget* parent, const QString& folder, const QString& kind, const QStringList& patterns,
                    bool several, std::function<void(const QStringList& paths)> chosen) {
    // A row clicked twice (a double click also activates it) opens one dialog.
    if (auto* open = parent->findChild<QFileDialog*>("moreFilesDialog", Qt::FindDirectChildrenOnly))
        return open;
    // Kind "Videos" with *.mp4 and *.mov gives the title "Choose videos" and the filter "Videos
    // (*.mp4 *.mov)".
    auto* dialog = new QFileDialog(parent, "Choose " + kind.toLower(), folder,
                                   QString("%1 (%2)").arg(kind, patterns.join(' ')));
    dialog->setObjectName("moreFilesDialog");
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Deleting the closed dialog also ends the match by name above, so the next request builds a
    // new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [chosen = std::move(chosen)](const QStringList& paths) { chosen(paths); });
    dialog->open();
    return dialog;
}

} // namespace MoreFiles

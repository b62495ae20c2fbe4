#include "ActivitySheetViewController.h"

#include "MediaLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

ActivitySheetViewController::ActivitySheetViewController(Url item, QString kind)
    : item_(std::move(item)), kind_(std::move(kind)) {}

void ActivitySheetViewController::openWithDefaultApplication() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(item_.path()))) {
        reportResult("Message !", "No application could open the file.");
        return;
    }
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::saveCopy() {
    const QString folder =
        QFileDialog::getExistingDirectory(view(), "Save a copy to", Paths::videosDirectory());
    if (!folder.isEmpty()) saveCopyToFolder(folder);
}

void ActivitySheetViewController::saveCopyToFolder(const QString& folder) {
    const QString error = MediaLibrary::copyIntoFolder(item_, folder);
    if (error.isEmpty())
        reportResult("Saved !", "A copy was saved to " + folder + ".");
    else
        reportResult("Error while saving !", error);
}

void ActivitySheetViewController::copyPath() {
    QGuiApplication::clipboard()->setText(item_.path());
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::showInFileManager() {
    const QString folder = QFileInfo(item_.path()).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        Log::line("No file manager opened " + folder);
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::cancel() {
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::reportResult(const QString& title, const QString& message) {
    auto alert = Alert::alertWithTitle(title, message);
    alert->addAction({"OK", Alert::Style::Default,
                      [this, keepAlive = shared_from_this()] { dismissViewControllerAnimated(true); }});
    presentViewController(alert, true);
}

/*
 * Carries out the sheet's hand-offs for one file. Opening, copying the path and showing the folder
 * are done within the call, while a folder copy runs as a MediaJob whose onFinished leads to
 * finishCopy. A hand-off that succeeds calls handedOff before the sheet is dismissed or the result
 * alert appears.
 */
#include "ActivitySheetViewController.h"

#include "MediaLibrary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ProgressHud.h"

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
    if (handedOff) handedOff();
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::saveCopy() {
    const QString folder =
        QFileDialog::getExistingDirectory(view(), "Save a copy to", Paths::videosDirectory());
    // An empty string means the folder dialog was cancelled; the sheet then stays open.
    if (!folder.isEmpty()) saveCopyToFolder(folder);
}

void ActivitySheetViewController::saveCopyToFolder(const QString& folder) {
    // One copy at a time: assigning copyJob_ below destroys the previous job, which would cancel
    // it if it were still running.
    if (copyJob_ && !copyJob_->isFinished()) return;
    copyJob_ = MediaLibrary::copyIntoFolder(item_, folder);
    // Set before start(), so that the end of even a very short copy is reported.
    copyJob_->onFinished = [this, folder](const MediaJob& job) { finishCopy(job, folder); };
    ProgressHud::showJob("Please wait..", *copyJob_);
    copyJob_->start();
}

void ActivitySheetViewController::finishCopy(const MediaJob& job, const QString& folder) {
    ProgressHud::dismiss();
    switch (job.status()) {
    case MediaJob::Status::Completed:
        if (handedOff) handedOff();
        reportResult("Saved !", "A copy was saved to " + folder + ".");
        break;
    case MediaJob::Status::Cancelled:
        Log::line("cancelled " + job.title());
        break;
    default:
        reportResult("Error while saving !", job.error());
        break;
    }
}

void ActivitySheetViewController::copyPath() {
    QGuiApplication::clipboard()->setText(item_.path());
    if (handedOff) handedOff();
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::showInFileManager() {
    const QString folder = QFileInfo(item_.path()).absolutePath();
    // The sheet closes whether or not a file manager opened, but handedOff runs only when one did.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        Log::line("No file manager opened " + folder);
    else if (handedOff)
        handedOff();
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::cancel() {
    dismissViewControllerAnimated(true);
}

void ActivitySheetViewController::reportResult(const QString& title, const QString& message) {
    auto alert = Alert::alertWithTitle(title, message);
    // The action holds a shared pointer to the sheet, so the sheet still exists when the button is
    // pressed, even if its other owners have let go.
    alert->addAction({"OK", Alert::Style::Default,
                      [this, keepAlive = shared_from_this()] { dismissViewControllerAnimated(true); }});
    presentViewController(alert, true);
}

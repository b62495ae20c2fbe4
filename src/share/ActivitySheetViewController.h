#pragma once
// The share sheet: a card that slides up from the bottom with the desktop's
// hand-offs for one file: open it with the default application, save a copy
// to a chosen folder, copy its path, or show it in the file manager.
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Url.h"
#include "platform/ui/ViewController.h"

#include <QString>
#include <functional>
#include <memory>

class ActivitySheetViewController : public ViewController {
  public:
    // `kind` names what the file is for a receiving application (e.g. "com.instagram.photo"); may be empty.
    explicit ActivitySheetViewController(Url item, QString kind = {});

    const Url& item() const { return item_; }
    // Told when the file has gone somewhere: opened in an application, copied to a folder,
    // its path copied or shown in the file manager.
    std::function<void()> handedOff;
    const QString& kind() const { return kind_; }

    void openWithDefaultApplication();
    void saveCopy(); // asks for a folder, then saveCopyToFolder
    // Copies the file in the background behind the progress indicator, which offers Cancel; the result
    // shows when the copy ends, and a cancelled copy leaves the sheet open.
    void saveCopyToFolder(const QString& folder);
    void copyPath();
    void showInFileManager();
    void cancel();

    void loadView() override;

  private:
    // Shows the outcome over the sheet; the sheet closes with the alert's button.
    void reportResult(const QString& title, const QString& message);
    void finishCopy(const MediaJob& job, const QString& folder);

    Url item_;
    QString kind_;
    // The last copy, held until the next one or until the sheet goes (which cancels it if still running).
    std::unique_ptr<MediaJob> copyJob_;
};

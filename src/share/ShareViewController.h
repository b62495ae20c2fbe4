#pragma once
// The last screen of both roads: loops the finished movie (or shows a still
// image), saves it to the library, hands it to the share sheet or to social
// applications, and paces the rating prompt.
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/player/CoveredPlayback.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActivitySheetViewController;
class MediaJob;
class PlayerViewController;
class QLabel;
class QWidget;

class ShareViewController : public ViewController {
  public:
    ShareViewController();
    ~ShareViewController() override;

    bool isVideo = false;
    Url videoURL;
    // Told when the movie was saved to the Videos folder or handed off from the share sheet.
    std::function<void()> movieKept;
    QImage finalImage;
    std::unique_ptr<PlayerViewController> vcPlayer;
    std::shared_ptr<Player> player;
    QPointer<QWidget> containerView;
    QPointer<QLabel> finalImageVIew;
    // The current hand-off's sheet, held while it is open.
    std::shared_ptr<ActivitySheetViewController> documentInteractionController;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The movie pauses under the share sheet.
    void viewCoveredChanged(bool covered) override { coveredPlayback.coveredChanged(covered, player.get()); }
    CoveredPlayback coveredPlayback;

    // Saves the still image; a movie is saved at a size the person chooses: "Best quality" (the
    // movie as it is) or "For messages" (made to fit messageSizeLimit).
    void saveBtn();
    void saveBestQuality();
    void saveForMessages();
    static constexpr int64_t messageSizeLimit = 16'000'000; // bytes
    void shareBtn();
    void backBtn();
    void mediabuttonTapped(int tag);
    // Result of an image save: an empty error means it was saved.
    void imageDidFinishSavingWithError(const Done& saved);

    // Shows an alert with one button per title; handlers[i] (may be empty) runs after button i.
    // An alert that comes while another is up follows it.
    void presentAlert(const std::optional<QString>& title, const std::optional<QString>& message,
                      const std::vector<QString>& actionTitles,
                      const std::vector<std::function<void()>>& actionHandlers);

    // The desktop's answer to "can this scheme URL be opened?", given to `answer` at once when known or
    // later from the event loop; replaceable for tests.
    static std::function<void(const QString& url, std::function<void(bool canOpen)> answer)> canOpenURL;

  private:
    void setupPlayer();
    std::unique_ptr<MediaJob> sizeFit; // the movie being made to fit a message
    // Saves finalImage and reports the result; returns whether it was saved.
    bool saveImage();
    void shareFacebook();
    void shareTwitter();
    void shareInstagram();
    void shareWhatsApp();
    // Once the desktop answers: runs `then` on this screen when the application of `url` is installed, or
    // asks to install `application`. Nothing happens when the screen has gone meanwhile.
    void whenInstalled(const QString& url, const QString& application,
                       std::function<void(ShareViewController& self)> then);
    // Writes `jpeg` atomically to `file` and offers it on the share sheet; a write error stops silently.
    void handOff(const QByteArray& jpeg, const Url& file, const QString& kind);
    void presentActivitySheet(const Url& item, const QString& kind = {});
    // Shares the still image: written to a temporary file first, as the sheet hands off files.
    void shareImage();
    void presentMessage(const QString& message);

    int endObservation_ = 0;
};

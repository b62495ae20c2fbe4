/*
 * Shows a looping movie or a still image and passes it on by saving or sharing. viewDidLoad
 * chooses between the two from isVideo, so the content fields must be set before the view loads.
 * The sharing paths end in presentActivitySheet with a file, which for a still image is written
 * first. Facebook, Twitter and Instagram go through whenInstalled, whose answer may come later
 * from the event loop. When the screen disappears, the movie pauses and its loop observer is
 * removed.
 */
#include "ShareViewController.h"

#include "ActivitySheetViewController.h"
#include "MediaLibrary.h"
#include "RatingPrompt.h"
#include "SchemeHandlers.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ImageFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"

#include <QLabel>

std::function<void(const QString&, std::function<void(bool)>)> ShareViewController::canOpenURL =
    SchemeHandlers::canOpenURL;

namespace {
// The social applications the media buttons hand off to, by the URL each answers.
const QString facebookURL = "fb://";
const QString twitterURL = "twitter://";
const QString instagramURL = "instagram://app";
} // namespace

ShareViewController::ShareViewController() : vcPlayer(std::make_unique<PlayerViewController>()) {}

ShareViewController::~ShareViewController() {
    // Covers a screen destroyed without viewWillDisappear; after that call the id is 0 and there
    // is nothing left to remove.
    if (player && endObservation_) player->removeEndOfItemObserver(endObservation_);
}

void ShareViewController::viewDidLoad() {
    if (isVideo) {
        if (!videoURL.isEmpty() && containerView) setupPlayer();
    } else if (finalImageVIew) {
        // With this attribute off, the label receives mouse events itself instead of letting them
        // through to the widget beneath.
        finalImageVIew->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        finalImageVIew->setPixmap(QPixmap::fromImage(finalImage));
    }
    // Asked now, so that a media button finds the answer ready.
    for (const QString& url : {facebookURL, twitterURL, instagramURL})
        canOpenURL(url, [](bool) {});
    RatingPrompt::check();
}

void ShareViewController::setupPlayer() {
    player = Player::create(videoURL);
    vcPlayer->setPlayer(player);
    vcPlayer->setVideoGravity(VideoGravity::ResizeAspectFill);
    vcPlayer->setShowsPlaybackControls(true);
    vcPlayer->showIn(containerView);

    // The callbacks below hold the player weakly. A shared pointer inside an observer that the
    // player itself keeps would form a cycle, and the player would never be freed.
    std::weak_ptr<Player> weakPlayer = player;
    // Playback starts after the work already queued on the main queue.
    dispatch::main([weakPlayer] {
        if (auto p = weakPlayer.lock()) p->play();
    });
    // Loops the movie: back to the start at every end.
    endObservation_ = player->observeEndOfItem(player->currentItem(), [weakPlayer] {
        if (auto p = weakPlayer.lock()) {
            // The seek comes before play(), so that playback resumes from the beginning and not
            // from the end just reached.
            p->seekToTime(MediaTime::zero());
            p->play();
        }
    });
}

void ShareViewController::viewWillAppear(bool) {
    // The navigation stack has no swipe-back gesture to switch off: the back button is the only way back.
}

void ShareViewController::viewWillDisappear(bool) {
    // A still image has no player, and neither has a movie screen whose setup was skipped for want
    // of a URL or container.
    if (!isVideo || !player) return;
    player->pause();
    if (endObservation_) player->removeEndOfItemObserver(endObservation_);
    // Zero stands for "no observer", which keeps the destructor from removing the same one twice.
    endObservation_ = 0;
}

// A save is counted once it has been made: a failed save, or none for want of a movie, is not.
bool ShareViewController::saveImage() {
    const Done saved = MediaLibrary::saveImage(finalImage);
    // The alert is requested for success and failure alike, before the result is returned.
    imageDidFinishSavingWithError(saved);
    return saved.ok();
}

void ShareViewController::imageDidFinishSavingWithError(const Done& saved) {
    if (!saved)
        presentAlert("Error while saving !", saved.error(), {"Okay"}, {{}});
    else
        presentAlert(QString(""), "Photo saved to gallery.", {"Okay"}, {{}});
}

void ShareViewController::shareBtn() {
    if (!isVideo) {
        shareImage();
        return;
    }
    if (videoURL.isEmpty()) return;
    presentActivitySheet(videoURL);
    // The sheet is created inside presentActivitySheet, so its callback can be attached only
    // afterwards. Still images set no callback, so movieKept concerns movies alone.
    documentInteractionController->handedOff = movieKept;
}

void ShareViewController::shareImage() {
    // The name is fixed, so every share of a still image writes to the same temporary path instead
    // of adding another file.
    const Url file = Url::fileURLWithPath(Paths::temporaryDirectory() + "Wishreel image.png");
    if (!ImageFile::save(finalImage, file.path(), "PNG")) {
        Log::line("No image to share");
        return;
    }
    presentActivitySheet(file);
}

void ShareViewController::presentActivitySheet(const Url& item, const QString& kind) {
    // Replaces this screen's hold on the previous sheet. The member also gives shareBtn access to
    // the new sheet after it has been presented.
    documentInteractionController = std::make_shared<ActivitySheetViewController>(item, kind);
    presentViewController(documentInteractionController, true);
}

void ShareViewController::backBtn() {
    // Without a navigation controller there is no stack to leave, and the button does nothing.
    if (auto* navigation = navigationController()) navigation->popViewController(this, true);
}

// The tag selects the action, and an unknown tag is ignored. Tags 0 and 5 work on finalImage
// whatever isVideo says; the movie is shared through shareBtn.
void ShareViewController::mediabuttonTapped(int tag) {
    switch (tag) {
    case 0:
        saveImage();
        break;
    case 1:
        shareFacebook();
        break;
    case 2:
        shareInstagram();
        break;
    case 3:
        shareTwitter();
        break;
    case 4:
        shareWhatsApp();
        break;
    case 5:
        shareImage();
        break;
    default:
        break;
    }
}

// This desktop offers no social composer, so with the application installed
// Facebook falls through to its availability check, which also finds no service.
void ShareViewController::shareFacebook() {
    whenInstalled(facebookURL, "Facebook",
                  [](ShareViewController& self) { self.presentMessage("Login to Facebook first."); });
}

// With Twitter installed the composer would show; this desktop gives none, so nothing shows.
void ShareViewController::shareTwitter() {
    whenInstalled(twitterURL, "Twitter", [](ShareViewController&) {});
}

void ShareViewController::shareInstagram() {
    // Encoding waits for the answer, so no JPEG is made when the application is missing. The image
    // goes out at quality 100, while WhatsApp gets 50.
    whenInstalled(instagramURL, "Instagram", [](ShareViewController& self) {
        self.handOff(ImageFile::encoded(self.finalImage, "JPEG", 100),
                     Url::fileURLWithPath(Paths::temporaryDirectory() + "instagram.ig"),
                     "com.instagram.photo");
    });
}

void ShareViewController::whenInstalled(const QString& url, const QString& application,
                                        std::function<void(ShareViewController& self)> then) {
    // The look-up may outlast the screen, so the callback holds it weakly and gives up once it has
    // gone. This needs a screen owned by a shared_ptr; otherwise the weak pointer is empty and no
    // answer has any effect.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    canOpenURL(url, [weakSelf, application, then = std::move(then)](bool installed) {
        // weak_from_this comes from the base class and yields a ViewController pointer, hence the
        // cast back. Casting an empty pointer gives an empty one, which the next line catches.
        auto self = std::static_pointer_cast<ShareViewController>(weakSelf.lock());
        if (!self) return;
        if (installed)
            then(*self);
        else
            self->presentMessage("Please install " + application + " to share Photo.");
    });
}

void ShareViewController::shareWhatsApp() {
    if (!finalImageVIew) return;
    // Takes the picture from the label and not from finalImage, so nothing is shared until the
    // label has a pixmap.
    const QPixmap shown = finalImageVIew->pixmap();
    if (shown.isNull()) return;
    handOff(ImageFile::encoded(shown.toImage(), "JPEG", 50),
            Url::fileURLWithPath(Paths::documentsDirectory() + "whatsAppTmp.wai"), "net.whatsapp.image");
}

void ShareViewController::handOff(const QByteArray& jpeg, const Url& file, const QString& kind) {
    // An empty array means that encoding gave nothing; the check stops before an empty file is
    // written or offered.
    if (jpeg.isEmpty() || !ImageFile::writeAtomically(jpeg, file.path())) return;
    presentActivitySheet(file, kind);
}

void ShareViewController::presentMessage(const QString& message) {
    presentAlert("Message !", message, {"OK"}, {{}});
}

void ShareViewController::presentAlert(const std::optional<QString>& title,
                                       const std::optional<QString>& message,
                                       const std::vector<QString>& actionTitles,
                                       const std::vector<std::function<void()>>& actionHandlers) {
    // An absent title or message becomes an empty string.
    auto alert = Alert::alertWithTitle(title.value_or(QString()), message.value_or(QString()));
    // The handler list may be shorter than the title list: with two titles and one handler, button
    // 0 gets the handler and button 1 gets none.
    for (size_t i = 0; i < actionTitles.size(); ++i)
        alert->addAction({actionTitles[i], Alert::Style::Default,
                          i < actionHandlers.size() ? actionHandlers[i] : nullptr});
    Alert::present(*this, alert);
}

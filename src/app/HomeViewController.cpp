/*
 * Runs the home screen's actions and brings both ways into the editor together. A new pick goes
 * through the photo picker and a saved greeting through GreetingAutosave; both end in openEditor,
 * which loads the photos in parallel and pushes the editor with those that loaded. The trim tool
 * is simply presented. Work that finishes later holds the controller weakly and does nothing to it
 * once it is gone.
 */
#include "HomeViewController.h"

#include "editor/VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BundleImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <mutex>

// The height is read once, so a later change of screen size doesn't alter the choice of
// background.
HomeViewController::HomeViewController() : height(Screen::bounds().height()) {}

void HomeViewController::viewDidLoad() {
    // Comes before the test of homeBg, so a saved greeting is checked even when there is no
    // background label.
    checkUnfinishedGreeting();
    if (!homeBg) return;
    // Read off the GUI thread: the window shows at once and the picture follows.
    BundleImageLoader::load(
        height >= 812 ? "homebgX" : "homebg", homeBg,
        [label = homeBg](const QImage& background) { label->setPixmap(QPixmap::fromImage(background)); });
}

void HomeViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    // Asked again at each appearance, since the saved greeting may have come or gone while another
    // screen was in front.
    if (continueButton) continueButton->setVisible(GreetingAutosave::exists());
}

// Restores the greeting only to learn whether it can be read and drops the result; continueBtn
// restores it again when it is wanted.
void HomeViewController::checkUnfinishedGreeting() {
    if (!GreetingAutosave::exists()) return;
    const Result<GreetingAutosave::Restored> restored = GreetingAutosave::restore();
    if (continueButton) continueButton->setVisible(restored.ok());
    if (restored) return;
    Log::line(restored.error());
    // The posted call may run after this controller is gone, so it must not hold a bare this.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Told once the window is up; the app goes on as on a first start.
    dispatch::main([weakSelf, reason = restored.error()] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto alert = Alert::alertWithTitle("Your unfinished greeting", reason);
        alert->addAction({"OK", Alert::Style::Cancel, {}});
        Alert::present(*self, alert);
    });
}

void HomeViewController::slideShowBtn() {
    // With nothing saved there is nothing to replace, so the picker opens without a question.
    if (!GreetingAutosave::exists()) return pickPhotos();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto alert = Alert::alertWithTitle("Start a new greeting?",
                                       "Your unfinished greeting will be replaced by the new one.");
    alert->addAction({"Cancel", Alert::Style::Cancel, {}});
    // The weak pointer was taken from this very object, so the static cast holds; if the object is
    // gone the cast yields null and the tap does nothing.
    alert->addAction({"Start new", Alert::Style::Destructive, [weakSelf] {
                          if (auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock()))
                              self->pickPhotos();
                      }});
    Alert::present(*this, alert);
}

void HomeViewController::pickPhotos() {
    // loadPickedPhotos drops the results unless the tag is 1, so it is set before the picker can
    // answer.
    btnTag = 1;
    auto picker = std::make_shared<PhotoPickerViewController>(
        PhotoPickerViewController::Configuration{maxPhotos, /*imagesOnly=*/true});
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    picker->delegate = [weakSelf](PhotoPickerViewController* p, std::vector<PickerResult> results) {
        if (auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock()))
            self->pickerDidFinishPicking(p, std::move(results));
    };
    picker->modalPresentationStyle = ModalPresentationCurrentContext;
    presentViewController(picker, true);
}

void HomeViewController::continueBtn() {
    // Restored afresh, because what was true when the button was shown may no longer hold. On
    // failure the button is hidden and the user stays here.
    Result<GreetingAutosave::Restored> restored = GreetingAutosave::restore();
    if (!restored) {
        Log::line(restored.error());
        if (continueButton) continueButton->hide();
        auto alert = Alert::alertWithTitle("Your unfinished greeting", restored.error());
        alert->addAction({"OK", Alert::Style::Cancel, {}});
        Alert::present(*this, alert);
        return;
    }
    btnTag = 1;
    // One provider for each saved photo, in the saved order: openEditor finds a photo's crop by
    // its index.
    std::vector<std::shared_ptr<ItemProvider>> photos;
    for (const Greeting::Photo& photo : restored->greeting.photos)
        photos.push_back(std::make_shared<FileItemProvider>(photo.path));
    openEditor(std::move(photos), std::move(restored->greeting), restored->vanished);
}

void HomeViewController::trimBtn() {
    auto trim = Storyboard::instantiate("VideoTrimViewController");
    trim->modalPresentationStyle = ModalPresentationCurrentContext;
    presentViewController(trim, true);
}

void HomeViewController::pickerDidFinishPicking(PhotoPickerViewController* picker,
                                                std::vector<PickerResult> results) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Loading starts only after the picker has been dismissed, so the progress indicator and the
    // editor don't compete with it. The lambda is mutable so that the results can be moved on.
    picker->dismissViewControllerAnimated(true, [weakSelf, results = std::move(results)]() mutable {
        if (auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock()))
            self->loadPickedPhotos(std::move(results));
    });
}

namespace {
// The photos of one loading pass, each in its place, filled as loads complete.
struct LoadingPass {
    // Guards the fields below, which the load callbacks and the final step both reach.
    std::mutex mutex;
    std::vector<Image> photos; // null: not loaded
    QStringList failed;        // the files that could not be opened, with why
    // The first failure to arrive, which need not be the first photo in order.
    QString firstError;
};

// Gives an empty path for a provider that isn't backed by a file.
QString pathOf(const ItemProvider& provider) {
    const auto* file = dynamic_cast<const FileItemProvider*>(&provider);
    return file ? file->path() : QString();
}
} // namespace

void HomeViewController::loadPickedPhotos(std::vector<PickerResult> results) {
    if (btnTag != 1) return;
    // Nothing picked (cancel): stay on the home screen.
    if (results.empty()) return;
    std::vector<std::shared_ptr<ItemProvider>> photos;
    for (PickerResult& result : results)
        photos.push_back(std::move(result.itemProvider));
    // An empty greeting tells openEditor that this is a new pick, with no crops to carry over.
    openEditor(std::move(photos), Greeting{});
}

// Works in three steps: start all loads, note each photo's path and crop, then, once the group is
// empty and the pause is over, build the editor. The function itself returns before the photos are
// needed, so the later steps own what they use through the shared pass and captured copies.
void HomeViewController::openEditor(std::vector<std::shared_ptr<ItemProvider>> photos, Greeting greeting,
                                    QStringList gone) {
    ProgressHud::show("Please wait..");
    auto pass = std::make_shared<LoadingPass>();
    // Sized before any load starts, so each callback fills its own slot and the order stays that
    // of the request, whatever order the loads finish in.
    pass->photos.resize(photos.size());
    dispatch::Group group;
    for (size_t i = 0; i < photos.size(); ++i) {
        // Entered before the load begins; otherwise a quick load could leave first, or the group
        // could look finished too early. Success and failure both reach the one leave below.
        group.enter();
        photos[i]->loadImage([pass, group, i, path = pathOf(*photos[i])](Result<Image> image) mutable {
            {
                // The lock ends with this inner block, so the mutex is already free when leave
                // lets the final step go ahead.
                std::lock_guard lock(pass->mutex);
                // The whole photo with its faces: the render cuts the square that holds them.
                if (image && !image->isNull())
                    pass->photos[i] = *image;
                else {
                    const QString error = image ? QString("unreadable picture") : image.error();
                    if (pass->firstError.isEmpty()) pass->firstError = error;
                    pass->failed << QFileInfo(path).fileName() + ": " + error;
                }
            }
            group.leave();
        });
    }
    std::vector<Greeting::Photo> files;
    for (size_t i = 0; i < photos.size(); ++i) {
        // A continued greeting supplies the crop at the same index; a new pick has no photos in
        // its greeting and gets the default crop.
        const Greeting::Photo kept = i < greeting.photos.size() ? greeting.photos[i] : Greeting::Photo{};
        files.push_back({pathOf(*photos[i]), kept.crop});
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The greeting is moved away here, so the loop above must have read its crops already.
    group.notify([weakSelf, pass, files, greeting = std::move(greeting), gone]() mutable {
        dispatch::after(settleSeconds, [weakSelf, pass, files, greeting, gone]() mutable {
            // Dismissed before the controller is checked, so the indicator goes away even if the
            // home screen no longer exists.
            ProgressHud::dismiss();
            auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock());
            if (!self) return;
            QList<Image> loaded;
            QStringList failed;
            QString firstError;
            // A greeting continued names every photo it lost; a new pick goes on with those that loaded.
            const bool continued = !greeting.photos.empty();
            // Emptied only after the line above has read it, then rebuilt from the photos that
            // loaded.
            greeting.photos.clear();
            {
                std::lock_guard lock(pass->mutex);
                for (size_t i = 0; i < pass->photos.size(); ++i) {
                    // A failed photo is skipped in both lists, which keeps them in step: of A, B
                    // and C with B unreadable, the images are A and C and so are the greeting's
                    // photos.
                    if (pass->photos[i].isNull()) continue;
                    loaded.append(pass->photos[i]);
                    greeting.photos.push_back(files[i]);
                }
                failed = pass->failed;
                firstError = pass->firstError;
            }
            if (loaded.isEmpty()) {
                // Never open an editor without photos.
                Log::line("No photo could be opened: " + failed.join("; "));
                auto alert = Alert::alertWithTitle(
                    "Message !", "None of the picked photos could be opened.\n" + firstError);
                alert->addAction({"OK", Alert::Style::Cancel, {}});
                self->presentViewController(alert, true);
                return;
            }
            auto editor = Storyboard::instantiateAs<VideoViewController>("VideoViewController");
            editor->modalPresentationStyle = ModalPresentationCurrentContext;
            // Everything is set before the push, since showing the editor may load its view from
            // these fields.
            editor->btnTag = self->btnTag;
            editor->isFirst = true;
            editor->imgArray = loaded;
            editor->greeting = std::move(greeting);
            if (auto* nav = self->navigationController()) nav->pushViewController(editor, true);
            // Continuing with one file gone and one unreadable lists two entries. A new pick where
            // one of five photos fails lists none and opens the editor with four.
            const QStringList missing = continued ? gone + failed : gone;
            if (missing.isEmpty()) return;
            Log::line("Photos left out of the greeting: " + missing.join("; "));
            auto alert = Alert::alertWithTitle("Some photos are no longer there",
                                               "These were left out:\n" + missing.join("\n"));
            alert->addAction({"OK", Alert::Style::Cancel, {}});
            // Presented on the editor, which now covers the home screen.
            Alert::present(*editor, alert);
        });
    });
}

#include "HomeViewController.h"

#include "editor/VideoViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/BundleImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

#include <QLabel>
#include <mutex>

HomeViewController::HomeViewController() : height(Screen::bounds().height()) {}

void HomeViewController::viewDidLoad() {
    if (!homeBg) return;
    // Read off the GUI thread: the window shows at once and the picture follows.
    BundleImageLoader::load(
        height >= 812 ? "homebgX" : "homebg", homeBg,
        [label = homeBg](const QImage& background) { label->setPixmap(QPixmap::fromImage(background)); });
}

void HomeViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void HomeViewController::slideShowBtn() {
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

void HomeViewController::trimBtn() {
    auto trim = Storyboard::instantiate("VideoTrimViewController");
    trim->modalPresentationStyle = ModalPresentationCurrentContext;
    presentViewController(trim, true);
}

void HomeViewController::pickerDidFinishPicking(PhotoPickerViewController* picker,
                                                std::vector<PickerResult> results) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    picker->dismissViewControllerAnimated(true, [weakSelf, results = std::move(results)]() mutable {
        if (auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock()))
            self->loadPickedPhotos(std::move(results));
    });
}

namespace {
// The photos of one picking pass and the files they came from, appended together as loads complete.
struct PickingPass {
    std::mutex mutex;
    QList<Image> photos;
    std::vector<Greeting::Photo> files;
    QString firstError;
};

QString pathOf(const ItemProvider& provider) {
    const auto* file = dynamic_cast<const FileItemProvider*>(&provider);
    return file ? file->path() : QString();
}
} // namespace

void HomeViewController::loadPickedPhotos(std::vector<PickerResult> results) {
    if (btnTag != 1) return;
    // Nothing picked (cancel): stay on the home screen.
    if (results.empty()) return;
    ProgressHud::show("Please wait..");
    auto pass = std::make_shared<PickingPass>();
    dispatch::Group group;
    for (const PickerResult& result : results) {
        group.enter();
        result.itemProvider->loadImage(
            [pass, group, path = pathOf(*result.itemProvider)](Result<Image> image) mutable {
                // The whole photo with its faces: the render cuts the square that holds them.
                Image photo = image ? *image : Image{};
                {
                    std::lock_guard lock(pass->mutex);
                    if (!photo.isNull()) {
                        pass->photos.append(photo);
                        pass->files.push_back({path, {}});
                    } else if (pass->firstError.isEmpty())
                        pass->firstError = image ? QString("unreadable picture") : image.error();
                }
                group.leave();
            });
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    group.notify([weakSelf, pass] {
        dispatch::after(settleSeconds, [weakSelf, pass] {
            ProgressHud::dismiss();
            auto self = std::static_pointer_cast<HomeViewController>(weakSelf.lock());
            if (!self) return;
            QList<Image> photos;
            std::vector<Greeting::Photo> files;
            QString firstError;
            {
                std::lock_guard lock(pass->mutex);
                photos = pass->photos;
                files = pass->files;
                firstError = pass->firstError;
            }
            if (photos.isEmpty()) {
                // Never open an editor without photos.
                Log::line("No picked photo could be opened: " + firstError);
                auto alert = Alert::alertWithTitle(
                    "Message !", "None of the picked photos could be opened.\n" + firstError);
                alert->addAction({"OK", Alert::Style::Cancel, {}});
                self->presentViewController(alert, true);
                return;
            }
            auto editor = Storyboard::instantiateAs<VideoViewController>("VideoViewController");
            editor->modalPresentationStyle = ModalPresentationCurrentContext;
            editor->btnTag = self->btnTag;
            editor->isFirst = true;
            editor->imgArray = photos;
            editor->greeting.photos = files;
            if (auto* nav = self->navigationController()) nav->pushViewController(editor, true);
        });
    });
}

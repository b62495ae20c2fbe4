#include "VideoViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/OverlayCompositor.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "share/ShareViewController.h"

VideoViewController::VideoViewController() : catalogues(EditorCatalogues::make()) {}

VideoViewController::~VideoViewController() = default;

void VideoViewController::viewDidLoad() {
    currentSlideIndex = firstTransitionIndex;
    if (btnTag == 1) createVideoFromImages(firstTransitionIndex);
    textView->hide();
    // The overlay layers are set up once the screen has finished loading.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    dispatch::main([weakSelf] {
        if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
            self->setupOverlayViews();
    });
    mainCollection->setDataSource(this);
    mainCollection->setDelegate(this);
    mainCollection->reloadData();
    if (!catalogues.sticker2DArray.empty()) {
        stickerArray = catalogues.sticker2DArray.front();
        stickerCollection->setDataSource(this);
        stickerCollection->setDelegate(this);
        stickerCollection->reloadData();
    }
    buildTransitionStrip();
    buildFrameStrip();
    buildThemeStrip();
    buildStickerCategoryStrip();
    buildFilterStrip();
    buildGlitterStrip();
    catBtnTag = 0;
}

void VideoViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void VideoViewController::backBtn() {
    if (auto* nav = navigationController()) nav->popViewController(this, true);
}

void VideoViewController::doneBtnTapped() {
    containerViewCenterConstraint.setConstant(0);
    // Nothing to share until a movie exists.
    if (videoURL.isEmpty()) return;
    auto share = Storyboard::instantiateAs<ShareViewController>("ShareViewController");
    share->modalPresentationStyle = ModalPresentationCurrentContext;
    share->isVideo = true;
    share->videoURL = videoURL;
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

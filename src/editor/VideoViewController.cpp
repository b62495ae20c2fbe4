#include "VideoViewController.h"

#include "platform/ui/NavigationController.h"

VideoViewController::VideoViewController() : catalogues(EditorCatalogues::make()) {}

void VideoViewController::viewDidLoad() {
    currentSlideIndex = 8;
    if (!catalogues.sticker2DArray.empty()) stickerArray = catalogues.sticker2DArray.front();
}

void VideoViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void VideoViewController::backBtn() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

#include "VideoTrimViewController.h"

#include "platform/ui/ScreenChrome.h"

#include <QVBoxLayout>

void VideoTrimViewController::loadView() {
    QWidget* root = ScreenChrome::darkRoot("trim");
    setView(root);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(ScreenChrome::header(root, "Trim a video", [this] { backBtn(); }));
    column->addStretch();
}

void VideoTrimViewController::backBtn() {
    dismissViewControllerAnimated(true);
}

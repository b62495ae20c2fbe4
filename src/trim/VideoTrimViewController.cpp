#include "VideoTrimViewController.h"

#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void VideoTrimViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName("trim");
    root->setStyleSheet("#trim { background: #14101F; }");
    setView(root);

    auto* close = new QPushButton("‹ Back");
    close->setAccessibleName("Back");
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(Theme::uiFont(14, true));
    close->setStyleSheet("QPushButton { color: white; background: transparent; border: none; padding: 8px; }");
    QObject::connect(close, &QPushButton::clicked, root, [this] { backBtn(); });

    auto* title = new QLabel("Trim a video");
    title->setFont(Theme::uiFont(16, true));
    title->setStyleSheet("color: white;");
    title->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(close, 0, Qt::AlignLeft);
    column->addWidget(title);
    column->addStretch();
}

void VideoTrimViewController::backBtn() { dismissViewControllerAnimated(true); }

// The editor screen's layout: header with the back button, the square
// preview with its player, and the play/pause button.
#include "VideoViewController.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

void VideoViewController::loadView() {
    QWidget* root = ScreenChrome::darkRoot("editor");
    setView(root);

    auto* done = new QPushButton("Done");
    done->setObjectName("doneBtn");
    done->setAccessibleName("Done");
    done->setCursor(Qt::PointingHandCursor);
    done->setFont(Theme::uiFont(13, true));
    done->setStyleSheet("QPushButton { color: white; background: #5425DE; border: none; border-radius: 15px;"
                        " padding: 6px 16px; } QPushButton:pressed { background: #4318C0; }");
    QObject::connect(done, &QPushButton::clicked, root, [this] { doneBtn(); });

    QHBoxLayout* header = ScreenChrome::header(root, "Your slideshow", [this] { backBtn(); }, done);

    const int side = int(Screen::bounds().width());
    containerView = new QWidget;
    containerView->setObjectName("containerView");
    containerView->setAccessibleName("Preview");
    containerView->setFixedSize(side, side);
    containerView->setStyleSheet("#containerView { background: black; }");
    playerView = new QWidget(containerView);
    playerView->setGeometry(0, 0, side, side);
    vcPlayer = std::make_unique<PlayerViewController>();

    auto* playPause = new QPushButton;
    playPause->setObjectName("playPauseBtn");
    playPause->setAccessibleName("Play or pause");
    playPause->setCursor(Qt::PointingHandCursor);
    playPause->setFixedSize(56, 56);
    playPause->setIconSize(QSize(44, 44));
    playPause->setStyleSheet("QPushButton { background: transparent; border: none; }");
    ButtonState::setImage(playPause, "playBtn");
    playPauseBtn = playPause;
    QObject::connect(playPause, &QPushButton::clicked, root, [this, playPause] { playPauseBtnTapped(playPause); });

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(header);
    column->addStretch(1);
    column->addWidget(containerView);
    column->addWidget(playPause, 0, Qt::AlignHCenter);
    column->addStretch(2);
}

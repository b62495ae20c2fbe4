// The editor screen's layout: header with the back button, and the photos
// the slideshow is made of.
#include "VideoViewController.h"
#include "platform/ui/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

void VideoViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName("editor");
    root->setStyleSheet("#editor { background: #14101F; }");
    setView(root);

    auto* back = new QPushButton("‹ Back");
    back->setObjectName("backBtn");
    back->setAccessibleName("Back");
    back->setCursor(Qt::PointingHandCursor);
    back->setFont(Theme::uiFont(14, true));
    back->setStyleSheet("QPushButton { color: white; background: transparent; border: none; padding: 8px; }");
    QObject::connect(back, &QPushButton::clicked, root, [this] { backBtn(); });

    auto* title = new QLabel("Your slideshow");
    title->setFont(Theme::uiFont(16, true));
    title->setStyleSheet("color: white;");
    title->setAlignment(Qt::AlignCenter);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 0);
    header->addWidget(back);
    header->addWidget(title, 1);
    header->addSpacing(back->sizeHint().width());

    auto* grid = new QWidget;
    grid->setObjectName("photoGrid");
    grid->setStyleSheet("#photoGrid { background: transparent; }");
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(8);
    constexpr int columns = 3, side = 108;
    for (int i = 0; i < imgArray.size(); ++i) {
        auto* photo = new QLabel;
        photo->setAccessibleName(QString("Photo %1").arg(i + 1));
        photo->setFixedSize(side, side);
        photo->setPixmap(QPixmap::fromImage(imgArray[i].orientedBitmap().scaled(
            side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
        photo->setStyleSheet("border-radius: 8px;");
        gridLayout->addWidget(photo, i / columns, i % columns);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setStyleSheet("QScrollArea { border: none; background: transparent; }");

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(header);
    column->addWidget(scroll, 1);
}

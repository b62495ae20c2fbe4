// The share sheet's layout: a dimmed backdrop and a card at the bottom with the file's
// name and one row per hand-off.
#include "ActivitySheetViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Dims whatever lies behind the sheet by painting the scrim colour over its whole area.
class Backdrop : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::scrim()); }
};

// The prominent look marks the main choice with a filled, bold button; the other rows share the
// dark look and the same minimum height, so they line up.
QPushButton* sheetButton(const QString& title, bool prominent) {
    return AppButton::make(title, prominent ? AppButton::Look::Filled : AppButton::Look::Dark,
                           {.pointSize = 14, .bold = prominent, .minimumHeight = 46});
}
} // namespace

void ActivitySheetViewController::loadView() {
    auto* backdrop = new Backdrop;
    // Keeps Qt from filling the widget with its own background first, which would hide the screen
    // beneath the scrim.
    backdrop->setAttribute(Qt::WA_NoSystemBackground);
    setView(backdrop);

    auto* card = new QWidget;
    card->setObjectName("sheetCard");
    card->setAccessibleName("Share");
    // The #sheetCard selector limits the rule to the card; without it the background and corners
    // would also reach the labels and buttons inside. One arg() call fills both %1 places, so the
    // two top corners match.
    card->setStyleSheet(QString("#sheetCard { background: #1E1830; border-top-left-radius: %1px;"
                                " border-top-right-radius: %1px; }")
                            .arg(Theme::cornerRadius + 6));

    auto* name = new QLabel(item_.lastPathComponent());
    name->setFont(Theme::uiFont(13, true));
    name->setStyleSheet("color: white;");
    name->setAlignment(Qt::AlignCenter);
    auto* detail = new QLabel(kind_);
    detail->setFont(Theme::uiFont(10));
    detail->setStyleSheet("color: rgba(255,255,255,160);");
    detail->setAlignment(Qt::AlignCenter);
    // With an empty kind the label is hidden, and the layout gives a hidden widget no room.
    detail->setVisible(!kind_.isEmpty());

    auto* open = sheetButton("Open with default application", true);
    auto* copy = sheetButton("Save a copy to a folder…", false);
    auto* path = sheetButton("Copy path", false);
    auto* reveal = sheetButton("Show in file manager", false);
    auto* close = sheetButton("Cancel", false);
    // The backdrop is the context object of these connections, so they end when the view is
    // destroyed and no click can reach a controller whose view has gone.
    QObject::connect(open, &QPushButton::clicked, backdrop, [this] { openWithDefaultApplication(); });
    QObject::connect(copy, &QPushButton::clicked, backdrop, [this] { saveCopy(); });
    QObject::connect(path, &QPushButton::clicked, backdrop, [this] { copyPath(); });
    QObject::connect(reveal, &QPushButton::clicked, backdrop, [this] { showInFileManager(); });
    QObject::connect(close, &QPushButton::clicked, backdrop, [this] { cancel(); });

    // Adding the labels and buttons to this layout makes them children of the card, which then
    // deletes them.
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 28);
    column->setSpacing(10);
    column->addWidget(name);
    column->addWidget(detail);
    column->addSpacing(4);
    for (QPushButton* button : {open, copy, path, reveal})
        column->addWidget(button);
    column->addSpacing(6);
    column->addWidget(close);

    auto* outer = new QVBoxLayout(backdrop);
    // Without margins the card reaches the side and bottom edges of the screen, which is why only
    // its top corners are rounded.
    outer->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all the spare height, which pushes the card to the bottom.
    outer->addStretch(1);
    outer->addWidget(card);
}

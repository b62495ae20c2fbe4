// The share screen's layout: header with the back button, the square player
// area (or the still image), Save and Share, and the row of media buttons.
#include "ShareViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// No parent is passed here; the button gets the root as its parent when loadView hangs the row of
// actions in the root's column.
QPushButton* actionButton(const QString& title, bool primary) {
    return AppButton::make(title, primary ? AppButton::Look::Filled : AppButton::Look::Outlined,
                           {.pointSize = 15, .minimumHeight = 50});
}

// A round media button with its target's initial and its name below.
QWidget* mediaButton(const QString& title, const QString& mark, const QString& colour, int tag,
                     std::function<void(int)> tapped, QObject* context) {
    // The tag travels with the click inside the lambda, so `tapped` hears which target was pressed
    // without asking the button. The cell is returned without a parent and has to be put in a
    // layout, which then gives it an owner.
    auto* cell = new QWidget;
    cell->setFixedWidth(62);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* button = new QPushButton(mark);
    button->setObjectName("mediaButton");
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    // Half of 50 is the 25px border radius in the style sheet below; the pair makes the circle, so
    // a new size needs a new radius.
    button->setFixedSize(50, 50);
    button->setFont(Theme::uiFont(16, true));
    button->setStyleSheet(
        QString("QPushButton { background: %1; color: white; border: none; border-radius: 25px; }"
                "QPushButton:pressed { background: #4318C0; }")
            .arg(colour));
    ViewTags::setTag(button, tag);
    // With `context` as receiver the connection ends when that object is destroyed; loadView
    // passes the root, so no click runs `tapped` after the root has gone.
    QObject::connect(button, &QPushButton::clicked, context, [tapped, tag] { tapped(tag); });
    auto* label = new QLabel(title);
    label->setFont(Theme::uiFont(9));
    label->setStyleSheet("color: rgba(255,255,255,200);");
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(label);
    return cell;
}
} // namespace

// isVideo is read while the views are built, for what is visible and for the wording, so it has to
// be set before the view is loaded.
void ShareViewController::loadView() {
    QWidget* root = ScreenChrome::darkRoot("share");
    setView(root);
    QHBoxLayout* header = ScreenChrome::header(root, "Ready to share", [this] { backBtn(); });

    // The player area and the image view share one square; the mode shows one of them.
    const int side = int(Screen::bounds().width());
    containerView = new QWidget;
    containerView->setObjectName("containerView");
    containerView->setAccessibleName("Movie");
    containerView->setFixedSize(side, side);
    containerView->setStyleSheet("#containerView { background: black; }");
    containerView->setVisible(isVideo);
    finalImageVIew = new QLabel;
    finalImageVIew->setObjectName("finalImageVIew");
    finalImageVIew->setAccessibleName("Picture");
    finalImageVIew->setFixedSize(side, side);
    // Stretches the pixmap to the square without keeping its proportions; only a square picture
    // shows undistorted.
    finalImageVIew->setScaledContents(true);
    finalImageVIew->setStyleSheet("#finalImageVIew { background: black; }");
    finalImageVIew->setVisible(!isVideo);
    finalImageVIew->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* save = actionButton("Save", true);
    save->setObjectName("saveBtn");
    auto* share = actionButton("Share", false);
    share->setObjectName("shareBtn");
    QObject::connect(save, &QPushButton::clicked, root, [this] { saveBtn(); });
    QObject::connect(share, &QPushButton::clicked, root, [this] { shareBtn(); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    actions->setSpacing(14);
    actions->addWidget(save);
    actions->addWidget(share);

    // Names what the screen shows, for the eye and for screen readers.
    auto* shareTo = new QLabel(isVideo ? "Send the movie to" : "Send the picture to");
    shareTo->setAccessibleName(shareTo->text());
    shareTo->setFont(Theme::uiFont(12, true));
    shareTo->setStyleSheet("color: rgba(255,255,255,170);");
    shareTo->setAlignment(Qt::AlignCenter);

    struct Target {
        QString title, mark, colour;
    };
    // A target's place in this array is the tag handed to mediabuttonTapped: Photos is 0,
    // Instagram 2, More 5. Reordering the entries changes what the handler receives, and the
    // loop's bound of 6 has to match their number.
    const Target targets[] = {{"Photos", "P", "#5425DE"},    {"Facebook", "f", "#1877F2"},
                              {"Instagram", "I", "#C13584"}, {"Twitter", "t", "#1DA1F2"},
                              {"WhatsApp", "W", "#25D366"},  {"More", "…", "#3A3058"}};
    auto* media = new QHBoxLayout;
    media->setContentsMargins(4, 0, 4, 0);
    // Six cells of 62 plus the two margins of 4 make 380, the least width this row asks for.
    media->setSpacing(0);
    const auto tapped = [this](int tag) { mediabuttonTapped(tag); };
    for (int tag = 0; tag < 6; ++tag)
        media->addWidget(
            mediaButton(targets[tag].title, targets[tag].mark, targets[tag].colour, tag, tapped, root));

    // Made on the root, this layout gives the root as parent to the widgets and rows added below,
    // including those created without one.
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addLayout(header);
    // Spare height is shared 1 to 2 between this stretch and the one at the end: with 90 left
    // over, about 30 go above the square and 60 below the media buttons.
    column->addStretch(1);
    // A box layout gives a hidden widget no room, so whichever square is visible takes the same
    // place in the column.
    column->addWidget(containerView);
    column->addWidget(finalImageVIew);
    // Comes on top of the column's spacing of 16, which puts 24 between the square and the
    // buttons.
    column->addSpacing(8);
    column->addLayout(actions);
    column->addSpacing(12);
    column->addWidget(shareTo);
    column->addLayout(media);
    column->addStretch(2);
}

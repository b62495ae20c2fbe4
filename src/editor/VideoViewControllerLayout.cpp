// The editor screen's layout: the header with Back, Undo, Redo and Done, the square preview
// (with its player host), the play/pause button and the main menu card at the bottom. The panels'
// cards, pinned to the bottom by their bottom constraints, join the layout when first opened;
// the text entry screen covers it all.
#include "EditorPanel.h"
#include "ItemCells.h"
#include "VideoViewController.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/ButtonState.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChrome.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace {
constexpr int headerHeight = 56;
constexpr int menuCardHeight = 100;
constexpr int playButtonSide = 48;

// Undo or Redo in the header, with its keys (Ctrl+Z, Ctrl+Shift+Z) anywhere on the screen.
QPushButton* historyButton(QWidget* parent, const QString& name, const QString& glyph, const QString& action,
                           const QKeySequence& keys, std::function<void()> act) {
    auto* button = AppButton::make(glyph, AppButton::Look::Plain,
                                   {.pointSize = 18, .padding = "4px 5px", .titleColour = Qt::white});
    button->setParent(parent);
    button->setObjectName(name);
    button->setAccessibleName(action);
    button->setToolTip(action + " (" + keys.toString(QKeySequence::NativeText) + ")");
    button->setStyleSheet(button->styleSheet() + " QPushButton:disabled { color: rgba(255, 255, 255, 70); }");
    QObject::connect(button, &QPushButton::clicked, parent, act);
    auto* shortcut = new QShortcut(keys, parent->window() ? parent->window() : parent);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, std::move(act));
    return button;
}

} // namespace

void VideoViewController::loadView() {
    LayoutView* root = ScreenChrome::darkRoot("editor");
    root->resize(Screen::bounds().toSize());
    setView(root);

    const int width = root->width();
    containerView = new QWidget(root);
    containerView->setObjectName("containerView");
    containerView->setAccessibleName("Preview");
    containerView->setAttribute(Qt::WA_StyledBackground);
    containerView->setStyleSheet("#containerView { background: black; }");
    containerView->resize(width, width);
    playerView = new QWidget(containerView);
    playerView->setGeometry(0, 0, width, width);
    vcPlayer = std::make_unique<PlayerViewController>();

    auto* playPause = new QPushButton(root);
    playPause->setObjectName("playPauseBtn");
    playPause->setAccessibleName("Play or pause");
    playPause->setCursor(Qt::PointingHandCursor);
    playPause->setIconSize(QSize(playButtonSide - 4, playButtonSide - 4));
    playPause->setStyleSheet("QPushButton { background: transparent; border: none; }");
    ButtonState::setImage(playPause, "playBtn");
    playPauseBtn = playPause;
    QObject::connect(playPause, &QPushButton::clicked, root,
                     [this, playPause] { playPauseBtnTapped(playPause); });

    auto* done =
        AppButton::make("Done", AppButton::Look::Filled, {.cornerRadius = 15, .padding = "6px 12px"});
    done->setObjectName("doneBtn");
    QObject::connect(done, &QPushButton::clicked, root, [this] { doneBtnTapped(); });
    doneBtn = done;
    auto* headerBar = new QWidget(root);
    headerBar->setObjectName("headerBar");
    auto* actions = new QWidget(headerBar);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    undoBtn = historyButton(actions, "undoBtn", "↶", "Undo", QKeySequence("Ctrl+Z"), [this] { undo(); });
    redoBtn =
        historyButton(actions, "redoBtn", "↷", "Redo", QKeySequence("Ctrl+Shift+Z"), [this] { redo(); });
    actionRow->addWidget(undoBtn);
    actionRow->addWidget(redoBtn);
    actionRow->addWidget(done);
    headerBar->setLayout(ScreenChrome::header(
        headerBar, "Your slideshow", [this] { backBtn(); }, actions, 13));
    updateHistoryButtons();

    QWidget* menuCard = EditorPanel::whiteCard(root, "menuCard");
    mainCollection =
        RowList::make<MainBtnsCell>(menuCard, "mainCollection", "Editing tools", QRect(0, 12, width, 72));

    // Frames follow the constraints (the panels' as they are placed); each change lays the screen out again.
    containerViewCenterConstraint.setApply([root](double) { root->layoutIfNeeded(); });
    root->setLayoutFunction([this, root, headerBar, menuCard] {
        const int w = root->width(), h = root->height();
        headerBar->setGeometry(0, 0, w, headerHeight);
        const int side = containerView->width();
        const int top = qRound(h / 2.0 + containerViewCenterConstraint.constant() - side / 2.0);
        containerView->move((w - side) / 2, top);
        playPauseBtn->setGeometry((w - playButtonSide) / 2, top + side + 8, playButtonSide, playButtonSide);
        menuCard->setGeometry(0, h - menuCardHeight, w, menuCardHeight);
        for (const auto& [panel, bottom] : panelCards) {
            panel->move(0, h - panel->height() + qRound(bottom->constant()));
            // A panel on its way in shows at once; one going to rest below hides when its slide ends.
            if (bottom->constant() < panel->height()) panel->show();
        }
        if (QWidget* entry = textPanel->screen()) entry->setGeometry(root->rect());
    });
}

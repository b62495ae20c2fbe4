// The music screen's layout: the header with Back, the column of category
// tiles below it, and the song panel (a white card with the category's title,
// a close button, Done and the song list) pinned to the bottom by its bottom
// constraint: 0 shows it, a negative constant holds it below the screen.
#include "ItemCells.h"
#include "MusicCatViewController.h"
#include "platform/ui/AppButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
constexpr int headerHeight = 56;
constexpr int panelHeaderHeight = 56;
constexpr int panelTopGap = 120; // the tiles stay in sight above the song panel

TableView* table(QWidget* parent, const QString& name, const QString& accessibleName, QColor background) {
    auto* list = new TableView(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setBackgroundColor(background);
    return list;
}

QPushButton* panelButton(QWidget* parent, const QString& name, const QString& title,
                         const QString& accessibleName, QColor colour, std::function<void()> action) {
    auto* button = AppButton::make(title, AppButton::Look::Plain,
                                   {.pointSize = 12, .padding = "6px 14px", .titleColour = colour});
    button->setParent(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}
} // namespace

void MusicCatViewController::loadView() {
    LayoutView* root = ScreenChrome::darkRoot("musicScreen");
    root->setAttribute(Qt::WA_StyledBackground); // covers the editor it is presented over
    root->resize(Screen::bounds().toSize());
    setView(root);

    auto* headerBar = new QWidget(root);
    headerBar->setObjectName("headerBar");
    auto* beat = new QCheckBox("Cut to the beat", headerBar);
    beat->setObjectName("beatSwitch");
    beat->setAccessibleName("Cut to the beat");
    beat->setFont(Theme::uiFont(10, false));
    beat->setStyleSheet("QCheckBox { color: white; }");
    beat->setChecked(cutToBeat);
    cutToBeatShown = cutToBeat;
    QObject::connect(beat, &QCheckBox::toggled, root, [this](bool on) { cutToBeat = on; });
    beatSwitch = beat;
    headerBar->setLayout(ScreenChrome::header(
        headerBar, "Music", [this] { backBtn(); }, beat, 14));

    catTable = table(root, "catTable", "Song categories", QColor(0x14, 0x10, 0x1F));
    catTable->registerCell(MusicCatCell::cellIdentifier, [](const QString&) { return new MusicCatCell; });

    musicView = new QWidget(root);
    musicView->setObjectName("musicView");
    musicView->setAttribute(Qt::WA_StyledBackground);
    musicView->setStyleSheet(
        "#musicView { background: white; border-top-left-radius: 22px; border-top-right-radius: 22px; }");
    auto* cross = panelButton(musicView, "musicCross", "✕", "Close the song list", QColor(120, 114, 140),
                              [this] { musicCross(); });
    auto* done = panelButton(musicView, "musicDone", "Done", "Use this song", Theme::highlight(),
                             [this] { musicDone(); });
    auto* title = new QLabel(musicView);
    title->setObjectName("topLabel");
    title->setFont(Theme::uiFont(15, true));
    title->setStyleSheet(QString("color: %1;").arg(Theme::ink().name()));
    title->setAlignment(Qt::AlignCenter);
    topLabel = title;
    musicTable = table(musicView, "musicTable", "Songs", Qt::white);
    musicTable->registerCell(MusicCell::cellIdentifier, [](const QString&) { return new MusicCell; });
    songPanelKeys = new FocusTrap(*this, musicView, [this] { musicCross(); });

    musicViewBottomConstraint.setApply([root](double) { root->layoutIfNeeded(); });
    root->setLayoutFunction([this, root, headerBar, cross, done, title] {
        const int w = root->width(), h = root->height();
        headerBar->setGeometry(0, 0, w, headerHeight);
        catTable->setGeometry(0, headerHeight, w, h - headerHeight);
        const int panelHeight = h - headerHeight - panelTopGap;
        // A negative constant moves the panel down, below the screen.
        musicView->setGeometry(0, h - panelHeight - qRound(musicViewBottomConstraint.constant()), w,
                               panelHeight);
        // The panel shows as it starts to slide in; it hides once it has come to rest below the screen.
        if (musicViewBottomConstraint.constant() > -panelHeight) musicView->show();
        cross->setGeometry(6, 10, 60, 36);
        done->setGeometry(w - 96, 10, 90, 36);
        title->setGeometry(70, 8, w - 170, panelHeaderHeight - 12);
        musicTable->setGeometry(0, panelHeaderHeight, w, panelHeight - panelHeaderHeight);
    });
    hideRestingPanel();
}

/*
 * Drives the editor through its menu cells and panel buttons, then checks what the screen shows:
 * highlights, panel and preview positions, layer order, strip geometry, accessible names and the
 * greeting that Done changes. Each test gets a fresh editor in a shown window from the fixture,
 * and the order of taps inside a test builds up the state it checks. Constraints take their new
 * value during the tap, while widget positions, strip items and icons follow through the event
 * loop, so those are polled before they are compared.
 */
#include "EditorOnScreen.h"
#include "editor/ItemCells.h"
#include "editor/MusicCatViewController.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/player/Player.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
// QImage's comparison also looks at the pixel format, so both sides are brought to the same one
// first. RGB32 leaves alpha out of the comparison.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Every vertical position a widget takes from now on.
class VerticalTrack : public QObject {
  public:
    // Qt drops an event filter when the filter object is destroyed, so a track that is local to a
    // loop round stops recording with that round.
    explicit VerticalTrack(QWidget* widget) { widget->installEventFilter(this); }
    // One entry per Move event, in order of arrival; the position held when tracking starts is not
    // in the list.
    QList<int> positions;

  protected:
    // Qt sends Move after the geometry has changed, so y() is already the new position. Returning
    // false lets the widget handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) positions << static_cast<QWidget*>(watched)->y();
        return false;
    }
};

// An editor on screen (no render: the screen's own behaviour is under test).
class EditorScreen : public EditorOnScreen {
  protected:
    // A failed ASSERT in the base SetUp returns only from that function, so the failure is asked
    // for here before going on. The music screen is registered under its name for the test that
    // taps MUSIC and expects it to be presented.
    void SetUp() override {
        EditorOnScreen::SetUp();
        if (HasFatalFailure()) return;
        Storyboard::registerScreen("MusicCatViewController",
                                   [] { return std::make_shared<MusicCatViewController>(); });
    }
    // The cast is unchecked, so `i` has to be a valid menu index, 0 to 6.
    MainBtnsCell* menuCell(int i) const {
        return static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(i));
    }
    // A fixed wait with a margin of 150 ms that checks nothing itself; where a position is
    // compared afterwards, waitForSlide is the one to use.
    void waitForAnimations() { QTest::qWait(ViewAnimation::panelMs + 150); }
    // Waits until a slide has reached `settled` (a loaded machine may take longer than the
    // animation's own duration to run it to the end).
    static void waitForSlide(const std::function<bool()>& settled) {
        // The animation's full duration passes first, then the condition is polled for up to 10 s
        // more. A timeout is recorded as a failure but does not stop the test, so the caller's own
        // position checks still run and show where things stood.
        QTest::qWait(ViewAnimation::panelMs);
        EXPECT_TRUE(QTest::qWaitFor(settled, 10000)) << "the slide ends";
    }
    int previewTop() const { return editor->containerView->y(); }
    // The top of a preview 390 high, centred in a screen 844 high and moved by `offset`: 0 gives
    // 227, -35 gives 192 and -80 gives 147.
    static int centredTop(double offset) { return qRound(844 / 2.0 + offset - 390 / 2.0); }
};
} // namespace

TEST_F(EditorScreen, MenuHighlightsTheLastTappedItemOnceTapped) {
    ASSERT_EQ(editor->mainCollection->numberOfItems(), 7);
    // Checks all seven cells against one highlighted index; -1 equals no index and so expects
    // every cell plain. A highlighted cell shows the icon whose name has "1" added, so "text"
    // becomes "text1".
    auto expectMenu = [&](int highlighted) {
        for (int i = 0; i < 7; ++i) {
            MainBtnsCell* cell = menuCell(i);
            const bool on = i == highlighted;
            const QString icon = editor->menu[i].icon + (on ? "1" : "");
            // Icons not read before arrive from the loader's thread.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return rgb(cell->btnImageView->image()) == rgb(Bundle::imageNamed(icon)); }, 5000))
                << "item " << i;
            // Qt may put off applying a widget's style until it is polished; forcing that here
            // makes the palette read below the final one.
            cell->btnTextLbl->ensurePolished();
            EXPECT_EQ(cell->btnTextLbl->palette().color(QPalette::WindowText),
                      on ? Theme::highlight() : QColor(Qt::black))
                << "item " << i;
            EXPECT_EQ(cell->btnTextLbl->text(), editor->menu[i].title);
            EXPECT_EQ(cell->accessibleName(), editor->menu[i].title);
            EXPECT_EQ(cell->size(), QSize(72, 65));
        }
    };
    expectMenu(-1); // item 0 is the current index, but nothing is highlighted before the first tap
    EXPECT_EQ(menuCell(0)->pos(), QPoint(5, 2));
    // The left inset of 5, one cell of 72 and a gap of 15 put the second cell at x = 92.
    EXPECT_EQ(menuCell(1)->pos(), QPoint(5 + 72 + 15, 2));

    menuCell(2)->click(); // THEMES
    // The fixture set this to true before the editor was pushed, so the false comes from the tap.
    EXPECT_EQ(editor->isFirst, std::optional<bool>(false));
    EXPECT_EQ(editor->mainCollectBtnIndex, 2);
    expectMenu(2);
    EXPECT_TRUE(editor->doneBtn->isHidden()) << "hidden while the theme panel is open";
    button("themeCancel")->click();
    EXPECT_FALSE(editor->doneBtn->isHidden());

    menuCell(3)->click(); // MUSIC moves nothing: it presents the music screen
    expectMenu(3);
    EXPECT_NE(dynamic_cast<MusicCatViewController*>(editor->presentedViewController()), nullptr);
    EXPECT_EQ(editor->containerViewCenterConstraint.constant(), 0);
    EXPECT_FALSE(editor->doneBtn->isHidden());
}

TEST_F(EditorScreen, PanelsSlideInAndOutWithThePreview) {
    VideoViewController& e = *editor;
    // One row per close button, so a panel with two of them goes through two rounds: the first
    // builds its card, the second finds that card resting from the round before.
    struct Case {
        int menuItem;
        // A reference, so each check reads the live value. It is taken before any card exists,
        // which means a panel's bottom constraint has to be there from the start.
        LayoutConstraint& constraint;
        const char* card;
        const char* closeButton;
        // The constraint's constant while the panel is closed: how far below its open position the
        // card rests.
        double hidden;
        // The preview's offset from the centre once the panel has closed; the sticker panel leaves
        // it at -35 instead of 0.
        double offsetAfter;
        bool hidesDone;
    } cases[] = {
        {0, e.transitionPanel->bottom(), "transitionPanel", "transitionCancel", 300, 0, true},
        {0, e.transitionPanel->bottom(), "transitionPanel", "transitionDone", 300, 0, true},
        {1, e.framePanel->bottom(), "framePanel", "frameCloseBtn", 400, 0, true},
        {1, e.framePanel->bottom(), "framePanel", "frameCancelBtn", 400, 0, true},
        {2, e.themePanel->bottom(), "themePanel", "themeDone", 400, 0, true},
        {4, e.filterPanel->bottom(), "filterPanel", "filterDoneBtn", 300, 0, false},
        {4, e.filterPanel->bottom(), "filterPanel", "filterCancel", 300, 0, false},
        {5, e.stickerPanel->bottom(), "stickerPanel", "stickCancelBtn", 300, -35, false},
        {5, e.stickerPanel->bottom(), "stickerPanel", "stickerCross", 300, -35, false},
    };
    EXPECT_EQ(editor->framePanel->card(), nullptr) << "a panel is built when it first opens";
    const int screenHeight = editor->view()->height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeButton);
        LayoutConstraint& constraint = c.constraint;
        EXPECT_EQ(constraint.constant(), c.hidden);
        // Null in a panel's first round, as its card is not built yet; the resting state is then
        // checked only in a later round.
        if (QWidget* resting = editor->view()->findChild<QWidget*>(c.card)) {
            EXPECT_GE(resting->y(), screenHeight) << "starts below the screen";
            EXPECT_TRUE(resting->isHidden()) << "out of reach of focus and screen readers";
        }

        menuCell(c.menuItem)->click();
        QWidget* panel = editor->view()->findChild<QWidget*>(c.card);
        ASSERT_NE(panel, nullptr);
        // The open position pushed down by the hidden constant, which is where the slide starts.
        const int restingY = screenHeight - panel->height() + qRound(c.hidden);
        EXPECT_FALSE(panel->isHidden());
        // The constants already hold their end values here, although the card and the preview have
        // yet to move; their positions are checked after the wait.
        EXPECT_EQ(constraint.constant(), 0);
        EXPECT_EQ(editor->containerViewCenterConstraint.constant(), -80);
        EXPECT_EQ(editor->doneBtn->isHidden(), c.hidesDone);
        // It slides: every position seen on the way lies between start and end, moving one way.
        const int shownY = screenHeight - panel->height();
        // Installed before the event loop runs again, so the steps of the slide made during the
        // wait are recorded.
        VerticalTrack track(panel);
        waitForSlide([&] { return panel->y() == shownY && previewTop() == centredTop(-80); });
        const QList<int>& seen = track.positions;
        // A position strictly between the two ends proves that the panel slid; a jump would record
        // only the end.
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](int y) { return y > shownY && y < restingY; }))
            << "seen between start and end";
        // Sorted when read backwards means y never grew on the way, so the panel only moved up:
        // 900, 700, 600 passes and 700, 900, 600 does not.
        EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
        EXPECT_EQ(panel->y(), shownY);
        EXPECT_EQ(previewTop(), centredTop(-80));
        EXPECT_LT(editor->playPauseBtn->geometry().bottom(), panel->y()) << "the play button stays visible";

        button(c.closeButton)->click();
        EXPECT_EQ(constraint.constant(), c.hidden);
        EXPECT_EQ(editor->containerViewCenterConstraint.constant(), c.offsetAfter);
        EXPECT_FALSE(editor->doneBtn->isHidden());
        EXPECT_FALSE(panel->isHidden()) << "seen sliding out";
        // The card is hidden only at the end of the slide, so waiting for isHidden() covers the
        // whole way out.
        waitForSlide([&] { return panel->isHidden() && previewTop() == centredTop(c.offsetAfter); });
        EXPECT_GE(panel->y(), screenHeight);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(previewTop(), centredTop(c.offsetAfter));
    }
    // After the sticker panel the next panel still opens at -80 and closes at 0.
    menuCell(4)->click();
    EXPECT_EQ(editor->containerViewCenterConstraint.constant(), -80);
    button("filterCancel")->click();
    EXPECT_EQ(editor->containerViewCenterConstraint.constant(), 0);

    // The glitter panel and the text adjust panel rest below the screen until their features open them.
    EXPECT_EQ(editor->glitterPanel->card(), nullptr) << "built when the filter panel first opens it";
    EXPECT_EQ(editor->textStylePanel->card(), nullptr) << "built when a caption first opens it";
}

// A panel's Done keeps what the panel shows in the greeting; its Cancel shows the greeting's again.
TEST_F(EditorScreen, PanelDoneKeepsWhatItShowsAndCancelPutsBackTheGreetings) {
    // Only the URL matters here: it is compared again further down to show that changing a look
    // leaves it as it was.
    editor->videoURL = Url::fileURLWithPath("/movies/current.mp4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    menuCell(4)->click();
    ASSERT_NE(waitForButton("filter4"), nullptr);
    // Item numbers start at 0 and the names at 1, so "filter4" gives "BD5" and "glitter2" gives
    // "glitter3".
    button("filter4")->click(); // BD5
    button("glitterOpenBtn")->click();
    ASSERT_NE(waitForButton("glitter2"), nullptr);
    button("glitter2")->click();
    // The filter panel's own Done is not pressed; the glitter panel's Done keeps the pending look
    // together with the glitter.
    button("glitterDone")->click();
    EXPECT_EQ(editor->greeting.look, "BD5");
    EXPECT_EQ(editor->greeting.glitter, "glitter3");

    menuCell(4)->click();
    button("filterDoneBtn")->click();
    EXPECT_EQ(editor->greeting.look, "BD5") << "nothing changed, nothing taken";
    menuCell(4)->click();
    button("filter0")->click(); // None
    button("filterDoneBtn")->click();
    EXPECT_TRUE(editor->greeting.look.isEmpty());
    EXPECT_EQ(editor->videoURL.path(), "/movies/current.mp4") << "the movie is left alone";

    // A kept theme comes back over one shown and cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    menuCell(2)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("theme3") != nullptr; }, 5000));
    button("theme1")->click();
    button("themeDone")->click();
    EXPECT_EQ(editor->greeting.theme, "Rain");
    menuCell(2)->click();
    button("theme3")->click();
    // The preview already shows the tapped theme while the greeting still holds "Rain", and that
    // is what Cancel goes back to.
    EXPECT_EQ(editor->gifImgView->gifName(), "Comic");
    button("themeCancel")->click();
    EXPECT_EQ(editor->gifImgView->gifName(), "Rain");
    EXPECT_EQ(editor->greeting.theme, "Rain");
}

TEST_F(EditorScreen, TextItemOpensTheEntryScreenAndCloseHidesIt) {
    EXPECT_EQ(editor->textPanel->screen(), nullptr) << "built when first opened";
    menuCell(6)->click();
    QWidget* entry = editor->textPanel->screen();
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isHidden());
    // Qt stacks sibling widgets in the order of the children list, so the last child is the
    // topmost.
    EXPECT_EQ(editor->view()->children().last(), entry) << "in front of everything";
    EXPECT_EQ(editor->containerViewCenterConstraint.constant(), -80);
    // Gives the close button something to throw away, so the empty box checked below is the result
    // of closing.
    find<QTextEdit>("textBox")->setPlainText("Happy birthday");
    button("textviewcrossBtn")->click();
    EXPECT_TRUE(entry->isHidden());
    EXPECT_TRUE(find<QTextEdit>("textBox")->toPlainText().isEmpty());
    EXPECT_TRUE(editor->greeting.captions.empty()) << "closed without a caption";
    EXPECT_FALSE(editor->doneBtn->isHidden());
}

TEST_F(EditorScreen, OverlayLayersSitBehindThePlayerInTheirOrder) {
    // The overlay does not exist right after the push, so every use of it has to wait for it
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    QWidget* container = editor->containerView;
    EXPECT_EQ(editor->overlayView->parentWidget(), container);
    EXPECT_EQ(editor->overlayView->geometry(), container->rect());
    EXPECT_EQ(container->children().first(), editor->overlayView.data()) << "at the back of the preview";
    // Bottom to top as the movie draws them: glitter, theme, frame.
    const QObjectList layers = editor->overlayView->children();
    // The exact count guards the indexing below and fails if another child is added to the
    // overlay.
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[0], editor->glitterImgView.data());
    EXPECT_EQ(layers[1], editor->gifImgView.data());
    EXPECT_EQ(layers[2], editor->frameImgView.data());
    EXPECT_FALSE(editor->glitterImgView->accessibleName().isEmpty());
    EXPECT_EQ(ViewTags::viewWithTag(container, 21), editor->gifImgView.data());
    EXPECT_EQ(editor->gifImgView->geometry(), container->rect());
}

TEST_F(EditorScreen, StickerGridShowsTheFirstCategoryAndRaisesTheOverlayOnTap) {
    const QStringList first = editor->catalogues.sticker2DArray.front();
    menuCell(5)->click();
    auto* grid = find<CollectionView>("stickerCollection");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->numberOfItems(), first.size());
    auto* cell = static_cast<StickerCell*>(grid->cellForItem(1));
    // The second cell starts after the inset of 5, one cell of 78 and a gap of 15, at x = 98.
    EXPECT_EQ(cell->geometry(), QRect(5 + 78 + 15, 2, 78, 78));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rgb(cell->stickerImageView->image()) == rgb(Bundle::imageNamed(first[1])); }, 5000));
    const QSizeF content = grid->contentSize();
    // An inset at both ends and a gap between neighbours only: 26 stickers give 5 + 2028 + 375 + 5
    // = 2413.
    EXPECT_EQ(content.width(), 5 + first.size() * 78 + (first.size() - 1) * 15 + 5);

    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    cell->click();
    // The tap moves the overlay from the back of the preview to the front, as the last child is
    // drawn on top.
    EXPECT_EQ(editor->containerView->children().last(), editor->overlayView.data());
}

TEST_F(EditorScreen, TransitionStripIsBuiltAfterLoadingWithTheCatalogueGeometry) {
    EXPECT_EQ(strip("transScrollView"), nullptr) << "built when the panel first opens";
    menuCell(0)->click();
    ScrollStrip* transitions = strip("transScrollView");
    ASSERT_NE(transitions, nullptr);
    EXPECT_TRUE(transitions->subviews().isEmpty()) << "items come from queued main-queue tasks";
    // Each of the 41 transitions adds a button and a label, hence 82 subviews.
    ASSERT_TRUE(QTest::qWaitFor([&] { return transitions->subviews().size() == 82; }, 15000));
    // The width is 41 steps of 108.
    EXPECT_EQ(transitions->contentSize(), QSizeF(4428, 1));
    EXPECT_EQ(transitions->geometry(), find<QWidget>("transitionView")->rect());

    QList<ThumbnailButton*> buttons;
    QList<QLabel*> labels;
    // Splitting by type keeps the strip's order, so entry i of both lists belongs to transition i.
    for (QWidget* item : transitions->subviews()) {
        if (auto* b = dynamic_cast<ThumbnailButton*>(item)) buttons << b;
        if (auto* l = qobject_cast<QLabel*>(item)) labels << l;
    }
    ASSERT_EQ(buttons.size(), 41);
    ASSERT_EQ(labels.size(), 41);
    for (int i = 0; i < 41; ++i) {
        // A step is the 98 of the picture plus a gap of 10; item 40 lands at 5 + 4320 = 4325.
        const int x = 5 + i * 108;
        EXPECT_EQ(buttons[i]->geometry(), QRect(x, 1, 98, 98)) << i;
        EXPECT_EQ(labels[i]->geometry(), QRect(x, 110, 98, 20)) << i;
        EXPECT_EQ(ViewTags::tag(buttons[i]), i);
        EXPECT_EQ(ViewTags::tag(labels[i]), i);
        EXPECT_EQ(labels[i]->text(), editor->catalogues.transitions[i]);
        // The catalogue names two transitions "Warp"; a screen reader tells the second by its number.
        EXPECT_EQ(buttons[i]->accessibleName(), i == 19 ? "Warp 2" : editor->catalogues.transitions[i]);
        // An unmarked button has a fully transparent border, so alpha alone tells whether it is
        // marked.
        EXPECT_EQ(buttons[i]->borderColor().alpha() > 0, i == editor->currentSlideIndex)
            << "the transition playing is marked";
    }
    EXPECT_EQ(labels[0]->text(), "None");
    EXPECT_EQ(rgb(buttons[0]->image()), rgb(Bundle::imageNamed("None")));
    EXPECT_EQ(labels[40]->text(), "Morph");
    EXPECT_EQ(buttons[40]->x(), 4325);
    EXPECT_EQ(rgb(buttons[40]->image()), rgb(Bundle::imageNamed("trans40")));
}

TEST_F(EditorScreen, EveryControlHasAnAccessibleName) {
    // Every strip filled (the panels' once opened), and a sticker with its handles on screen.
    menuCell(0)->click();
    menuCell(5)->click();
    menuCell(1)->click();
    menuCell(2)->click();
    // The filter panel is opened last because the glitter button pressed next is one of its
    // controls.
    menuCell(4)->click();
    button("glitterOpenBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // strip() gives null until its panel has been built, so this condition may run only
            // after the taps above have opened them all.
            return strip("transScrollView")->subviews().size() == 82 &&
                   strip("frameScrollView")->subviews().size() == 33 &&
                   strip("themeScrollView")->subviews().size() == 14 &&
                   strip("stickerScrollView")->subviews().size() == 6;
        },
        5000));
    editor->addSticker(Bundle::imageNamed("Bday1"));
    QList<QWidget*> controls;
    for (QAbstractButton* b : editor->view()->findChildren<QAbstractButton*>())
        controls << b;
    for (QAbstractScrollArea* a : editor->view()->findChildren<QAbstractScrollArea*>())
        controls << a;
    for (QSlider* s : editor->view()->findChildren<QSlider*>())
        controls << s;
    // A lower bound of 111 keeps the loop below from passing merely because few controls were
    // found.
    EXPECT_GT(controls.size(),
              41 + 33 + 7 + 6 + 4 + 7 + 13); // strips, the sticker and its handles, menu, panels
    for (QWidget* control : controls)
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
}

TEST_F(EditorScreen, ScreenshotsOfEachPanel) {
    // QImage::save does not create folders, so the target has to exist before the first shot.
    QDir().mkpath("/tmp/wishreel-shots");
    auto shoot = [&](const QString& name) {
        waitForAnimations();
        EXPECT_TRUE(window->grab().toImage().save("/tmp/wishreel-shots/editor-" + name + ".png"));
    };
    shoot("menu");
    // MUSIC (3) is left out because it presents a screen of its own instead of a panel, and TEXT
    // (6) is shot at the end.
    const std::pair<int, const char*> panels[] = {{0, "transitionCancel"},
                                                  {1, "frameCancelBtn"},
                                                  {2, "themeCancel"},
                                                  {4, "filterCancel"},
                                                  {5, "stickCancelBtn"}};
    for (const auto& [item, close] : panels) {
        menuCell(item)->click();
        shoot(editor->menu[item].title.toLower());
        button(close)->click();
    }
    // Opening and cancelling a panel leaves its item highlighted with no panel in the way, which
    // is the state this shot is for.
    menuCell(2)->click();
    button("themeCancel")->click();
    shoot("menu-highlight");
    menuCell(6)->click();
    shoot("text");
}

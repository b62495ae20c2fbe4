// Undo and redo walk a table of edits back and forth: each panel Done and each
// sticker or caption change is one step; an undo shows the earlier greeting at
// once and renders only when the slideshow itself differs; the autosave follows
// every step; nothing is undone while a panel holds a pending choice.
#include "EditorOnScreen.h"
#include "editor/ItemCells.h"
#include "editor/VideoViewController.h"
#include "greeting/GreetingAutosave.h"
#include "greeting/GreetingFile.h"
#include "platform/media/player/Player.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollStrip.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts from an editor that has already rendered a two-photo movie, so the player and
// the overlay view are there to be compared before and after a step.
class EditorHistoryTest : public EditorOnScreen {
  protected:
    void SetUp() override {
        GreetingAutosave::finish();
        EditorOnScreen::SetUp();
        // An ASSERT leaves just the function it stands in, so a failure inside the base's SetUp
        // has to be looked up here; otherwise the waits below would go on with an editor that may
        // not be ready.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    }
    // Two photos on disk (the autosave names them), rendered when the editor loads.
    void prepareEditor() override {
        // With tag 1 the editor makes its first movie as it loads. SetUp waits for that movie's
        // player, so without the tag it would run into its two-minute limit.
        editor->btnTag = 1;
        for (int i = 0; i < 2; ++i) {
            QImage photo(120, 120, QImage::Format_RGB32);
            // Hues 0 and 40 make the two photos differ.
            photo.fill(QColor::fromHsv(i * 40, 200, 220));
            const QString path = tmp.filePath(QString("photo%1.png").arg(i));
            ASSERT_TRUE(photo.save(path));
            // The picture and its path go into two parallel lists in the same pass, so index i
            // means the same photo in both.
            editor->imgArray << Image{photo, QImageIOHandler::TransformationNone, photo.size()};
            editor->greeting.photos.push_back({path, {}});
        }
    }

    // The cast is unchecked and relies on the main menu holding MainBtnsCell items. The tests here
    // use 0 for transitions, 1 frames, 2 themes, 4 looks, 5 stickers and 6 text.
    void openMenu(int item) const {
        static_cast<MainBtnsCell*>(editor->mainCollection->cellForItem(item))->click();
    }
    // The strip's item `index`, once the strip has it.
    ThumbnailButton* item(const char* strip, int index) const {
        // Looks the button up by its tag, not by its place among the subviews, and polls because
        // the strip may be filled after its panel opens. The result is null if five seconds pass
        // without it.
        ThumbnailButton* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                if (auto* s = editor->view()->findChild<ScrollStrip*>(strip))
                    for (QWidget* w : s->subviews())
                        if (auto* b = dynamic_cast<ThumbnailButton*>(w); b && ViewTags::tag(b) == index)
                            found = b;
                return found != nullptr;
            },
            5000);
        return found;
    }
    // The sticker and caption views the preview shows, bottom to top.
    QList<StickerView*> shownItems() const {
        // Qt keeps child widgets in stacking order, which is why the last entry is the topmost
        // item. isHidden() asks whether the item itself was hidden, whatever the state of its
        // parents.
        QList<StickerView*> shown;
        for (QObject* child : editor->overlayView->children())
            if (auto* s = dynamic_cast<StickerView*>(child); s && !s->isHidden()) shown << s;
        return shown;
    }
    // What the preview shows agrees with the greeting: frame, theme, look, items and the movie's transition.
    void expectPreviewShows(const Greeting& g) const {
        // Called after each step, undo and redo with the greeting expected at that point. The
        // first check compares the model, the next five compare the widgets with it, and the last
        // reads the autosave back from disk, so a step that updates just one of the three is
        // caught.
        EXPECT_EQ(editor->greeting, g);
        EXPECT_EQ(editor->frameImgView->image().isNull(), g.frame.isEmpty());
        EXPECT_EQ(editor->gifImgView->gifName(), g.theme);
        EXPECT_EQ(editor->filterPanel->shownLook(), g.look);
        EXPECT_EQ(shownItems().size(), qsizetype(g.stickers.size() + g.captions.size()));
        EXPECT_EQ(editor->currentSlideIndex, g.transition);
        const Result<Greeting> saved = GreetingFile::load(GreetingAutosave::path());
        ASSERT_TRUE(saved) << saved.error().toStdString();
        EXPECT_EQ(*saved, g) << "the autosave follows";
    }
    // Runs `step` and waits for a re-render it starts to reach the player.
    void waitForRenders(const std::function<void()>& step) const {
        // The progress display must already be up when `step` returns, because the wait ends as
        // soon as it is hidden. A step that renders nothing therefore passes straight through.
        step();
        ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 120000));
    }
};

// Ten steps are recorded, then undone and redone one by one. Each position is compared with the
// greeting copied when it was first reached, so undo and redo must restore the whole greeting and
// not just the field that the step touched.
TEST_F(EditorHistoryTest, UndoAndRedoWalkEveryKindOfStepBackAndForth) {
    EXPECT_FALSE(editor->undoBtn->isEnabled());
    EXPECT_FALSE(editor->redoBtn->isEnabled());
    EXPECT_EQ(editor->undoBtn->accessibleName(), "Undo");
    EXPECT_EQ(editor->redoBtn->accessibleName(), "Redo");
    // Filled in by the "sticker added" step and used by the later steps through their reference
    // captures, so the table has to run from top to bottom. The pointer is not used again once the
    // undoing starts.
    StickerView* sticker = nullptr;
    const struct Step {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"frame",
         [&] { openMenu(1), item("frameScrollView", 3)->click(), button("frameCloseBtn")->click(); }},
        {"theme", [&] { openMenu(2), item("themeScrollView", 6)->click(), button("themeDone")->click(); }},
        {"sticker added",
         [&] {
             openMenu(5);
             find<CollectionView>("stickerCollection")->cellForItem(2)->click();
             button("stickerCross")->click();
             // A new sticker lies on top of the others, so it is the last one shown.
             sticker = shownItems().last();
         }},
        {"sticker moved", [&] { QTest::keyClick(sticker, Qt::Key_Right, Qt::ShiftModifier); }},
        {"sticker turned", [&] { QTest::keyClick(sticker, Qt::Key_R); }},
        {"sticker flipped", [&] { sticker->handle(StickerView::FlipHandle)->click(); }},
        {"caption added",
         [&] {
             openMenu(6);
             editor->view()->findChild<QTextEdit*>("textBox")->setPlainText("Happy day");
             // The first Done ends the typing and brings in the style panel, the second closes
             // that panel. Together they must count as one step, since the walk back expects a
             // single undo for the caption.
             button("textviewdoneBtn")->click();
             button("txtAdjustDone")->click();
         }},
        {"look",
         [&] { openMenu(4), item("filterScrollView", 2)->click(), button("filterDoneBtn")->click(); }},
        {"transition",
         [&] {
             openMenu(0);
             // Picking a transition renders at once, before the panel's own Done, so the movie has
             // to be finished before the panel is closed.
             waitForRenders([&] { item("transScrollView", 11)->click(); });
             button("transitionDone")->click();
         }},
        {"sticker closed", [&] { sticker->handle(StickerView::CloseHandle)->click(); }},
    };
    // kept[i] is the greeting before steps[i] and kept[i + 1] the one after it; ten steps leave
    // eleven entries.
    std::vector<Greeting> kept = {editor->greeting};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QTest::qWait(350); // the panel slides away
        EXPECT_NE(editor->greeting, kept.back()) << "the step changed the greeting";
        kept.push_back(editor->greeting);
        EXPECT_TRUE(editor->undoBtn->isEnabled());
        EXPECT_FALSE(editor->redoBtn->isEnabled());
        expectPreviewShows(kept.back());
    }

    QDir().mkpath("/tmp/wishreel-shots");
    window->grab().toImage().save("/tmp/wishreel-shots/editor-undo.png");

    // Back to the start, one step at a time (Ctrl+Z for the first).
    for (size_t i = kept.size() - 1; i > 0; --i) {
        // The step that led from kept[i - 1] to kept[i] is steps[i - 1]. The first round has i =
        // 10 and undoes steps[9], "sticker closed".
        SCOPED_TRACE(std::string("undo ") + steps[i - 1].name);
        // Tells from the two greetings alone whether this undo has to render.
        const bool slideshowChanges = !kept[i].sameSlideshow(kept[i - 1]);
        const Url movie = editor->videoURL;
        waitForRenders([&] {
            if (i == kept.size() - 1)
                QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
            else
                editor->undoBtn->click();
            // Checked inside the step, right after the click; after waitForRenders has done its
            // waiting, a render that should not have started would already be over and go unseen.
            if (!slideshowChanges) {
                EXPECT_FALSE(ProgressHud::isVisible()) << "nothing renders";
            }
        });
        EXPECT_EQ(editor->videoURL != movie, slideshowChanges) << "the movie changes with the slideshow only";
        expectPreviewShows(kept[i - 1]);
        EXPECT_TRUE(editor->redoBtn->isEnabled());
    }
    EXPECT_FALSE(editor->undoBtn->isEnabled());

    // And forward again (Ctrl+Shift+Z for the first).
    for (size_t i = 1; i < kept.size(); ++i) {
        SCOPED_TRACE(std::string("redo ") + steps[i - 1].name);
        waitForRenders([&] {
            if (i == 1)
                QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                editor->redoBtn->click();
        });
        expectPreviewShows(kept[i]);
    }
    EXPECT_FALSE(editor->redoBtn->isEnabled());

    // A new step after an undo drops what could have been redone.
    editor->undoBtn->click();
    // The walk forward ended with frame 3, so frame 0 is a real change and makes a new step.
    openMenu(1), item("frameScrollView", 0)->click(), button("frameCloseBtn")->click();
    QTest::qWait(350);
    EXPECT_FALSE(editor->redoBtn->isEnabled());
    EXPECT_TRUE(editor->undoBtn->isEnabled());
}

// The theme is picked but neither confirmed nor cancelled, and both ways to undo, the button and
// Ctrl+Z, have to stay without effect until the panel is closed.
TEST_F(EditorHistoryTest, NothingIsUndoneWhileAPanelHoldsAPendingChoice) {
    openMenu(1), item("frameScrollView", 2)->click(), button("frameCloseBtn")->click();
    QTest::qWait(350);
    const Greeting framed = editor->greeting;
    ASSERT_TRUE(editor->undoBtn->isEnabled());

    openMenu(2);
    item("themeScrollView", 4)->click();
    EXPECT_FALSE(editor->undoBtn->isEnabled()) << "the theme panel is open";
    // The key goes to the window, not to the button, so the shortcut has to be held back
    // separately from the disabled button.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->greeting, framed);
    EXPECT_FALSE(editor->frameImgView->image().isNull()) << "the frame stays";
    button("themeCancel")->click();
    QTest::qWait(350);
    EXPECT_TRUE(editor->undoBtn->isEnabled()) << "offered again once the panel is closed";
    // Had the cancelled theme been recorded as a step, this undo would take that back and the
    // frame would still be there.
    editor->undoBtn->click();
    EXPECT_TRUE(editor->greeting.frame.isEmpty());
}

} // namespace

#include "editor/EditorFlags.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// An editor on screen with its overlay set up and its strips filled (no movie: the decorations are under
// test).
class Decorations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
        editorFlags.reset();
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        window = std::make_unique<Window>(nav);
        window->show();
        editor = std::make_shared<VideoViewController>();
        editor->isFirst = true;
        nav->pushViewController(editor, false);
        const auto& c = editor->catalogues;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return editor->overlayView && items(editor->frameScrollView).size() == c.frameThumbs.size() &&
                       items(editor->themeScrollView).size() == c.themeThumbs.size() &&
                       items(editor->stickerScrollView).size() == c.stickCatArr.size();
            },
            5000));
    }
    static QList<ThumbnailButton*> items(ScrollStrip* strip) {
        QList<ThumbnailButton*> found;
        if (!strip) return found;
        for (QWidget* w : strip->subviews())
            if (auto* b = dynamic_cast<ThumbnailButton*>(w)) found << b;
        std::sort(found.begin(), found.end(),
                  [](QWidget* a, QWidget* b) { return ViewTags::tag(a) < ViewTags::tag(b); });
        return found;
    }
    QAbstractButton* button(const char* name) const {
        return editor->view()->findChild<QAbstractButton*>(name);
    }
    void openMenu(int item) { editor->didSelectItemAtIndexPath(editor->mainCollection, item); }
    bool overlayInFront() const {
        return editor->containerView->children().last() == editor->overlayView.data();
    }
    StickerView* addSticker() {
        editor->addSticker(Bundle::imageNamed("Bday1"));
        return editor->selectedStickerView();
    }
    static int borderedItems(ScrollStrip* strip) {
        int n = 0;
        for (ThumbnailButton* b : items(strip))
            n += b->borderWidth() > 0 && b->borderColor().alpha() > 0;
        return n;
    }

    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
    std::shared_ptr<VideoViewController> editor;
};
} // namespace

TEST_F(Decorations, StripsFollowTheirGeometryRows) {
    struct Case {
        const char* name;
        ScrollStrip* strip;
        qint64 count, counter;
        QRect first;
        double step;
        QString firstImage;
    } cases[] = {
        {"frames",
         editor->frameScrollView,
         33,
         editor->frameScrollViewCount,
         {5, 1, 98, 98},
         113,
         editor->catalogues.frameThumbs[0]},
        {"themes", editor->themeScrollView, 7, editor->themeScrollViewCount, {5, 1, 98, 98}, 113, "None"},
        {"sticker categories",
         editor->stickerScrollView,
         6,
         editor->stickerScrollViewCount,
         {5, 2, 36, 36},
         51,
         editor->catalogues.stickCatArr[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ThumbnailButton*> list = items(c.strip);
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(c.counter, c.count - 1);
        EXPECT_EQ(c.strip->contentSize(), QSizeF(c.step * c.count, c.first.y()));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(list[i]->geometry(), c.first.translated(qRound(c.step * i), 0)) << i;
            EXPECT_FALSE(list[i]->accessibleName().isEmpty());
        }
        EXPECT_EQ(rgb(list[0]->image()), rgb(Bundle::imageNamed(c.firstImage)));
    }
    // Theme items carry their label underneath, and animate in place.
    QStringList labels;
    for (QWidget* w : editor->themeScrollView->subviews())
        if (auto* l = qobject_cast<QLabel*>(w)) labels << l->text();
    EXPECT_EQ(labels, editor->catalogues.themeText);
    ThumbnailButton* rain = items(editor->themeScrollView)[1];
    openMenu(2);
    const QImage shown = rain->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rain->image() != shown; }, 3000));
}

TEST_F(Decorations, AFrameTapShowsTheFrameOverThePreviewAndTwiceIsOnce) {
    const QList<ThumbnailButton*> frames = items(editor->frameScrollView);
    StickerView* sticker = addSticker();
    ViewTags::sendSubviewToBack(editor->overlayView);
    ViewTags::bringSubviewToFront(editor->frameImgView); // a frame must not cover the stickers
    openMenu(1);
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        frames[4]->click();
        EXPECT_TRUE(editorFlags.frameChanged);
        EXPECT_EQ(rgb(editor->frameImgView->image()), rgb(Bundle::imageNamed("frame5")));
        EXPECT_EQ(borderedItems(editor->frameScrollView), 1);
        EXPECT_EQ(frames[4]->borderColor(), QColor(Qt::black));
        EXPECT_TRUE(overlayInFront());
        EXPECT_EQ(editor->overlayView->children().last(), sticker) << "stickers stay above the frame";
    }
}

TEST_F(Decorations, FrameCancelPutsBackTheFrameShownWhenThePanelOpened) {
    const QList<ThumbnailButton*> frames = items(editor->frameScrollView);
    editor->videoURL = Url::fileURLWithPath("/movies/current.mp4");
    // No frame when it opened: cancel leaves none, and nothing pending.
    openMenu(1);
    frames[2]->click();
    button("frameCancelBtn")->click();
    EXPECT_TRUE(editor->frameImgView->image().isNull());
    EXPECT_FALSE(editorFlags.frameChanged);
    EXPECT_FALSE(overlayInFront()) << "nothing left to show over the movie";
    EXPECT_EQ(borderedItems(editor->frameScrollView), 0);

    // A confirmed frame comes back after a cancelled change.
    openMenu(1);
    frames[2]->click();
    button("frameCloseBtn")->click();
    openMenu(1);
    frames[7]->click();
    button("frameCancelBtn")->click();
    EXPECT_EQ(rgb(editor->frameImgView->image()), rgb(Bundle::imageNamed("frame3")));
    EXPECT_TRUE(editorFlags.frameChanged);
    EXPECT_EQ(frames[2]->borderColor(), QColor(Qt::black));
    EXPECT_EQ(editor->videoURL.path(), "/movies/current.mp4") << "the movie is left alone";
}

TEST_F(Decorations, ThemeTapPreviewsLiveAndCancelClearsThePreview) {
    const QList<ThumbnailButton*> themes = items(editor->themeScrollView);
    editor->frameImgView->setImage(Bundle::imageNamed("frame1"));
    openMenu(2);
    themes[1]->click();
    EXPECT_TRUE(editorFlags.themeChanged);
    EXPECT_EQ(editor->selectedGif, "Rain");
    EXPECT_EQ(editor->gifImgView->gifName(), "Rain");
    EXPECT_FALSE(editor->gifImgView->image().isNull());
    EXPECT_TRUE(overlayInFront());
    EXPECT_FALSE(editor->frameImgView->image().isNull()) << "the frame stays under the preview";

    button("themeCancel")->click();
    EXPECT_FALSE(editorFlags.themeChanged);
    EXPECT_TRUE(editor->gifImgView->gifName().isEmpty());
    EXPECT_TRUE(editor->gifImgView->image().isNull());
    EXPECT_TRUE(editor->selectedGif.isEmpty()) << "back to what was confirmed: nothing";

    // "None" shows nothing.
    openMenu(2);
    themes[3]->click();
    themes[0]->click();
    EXPECT_EQ(editor->selectedGif, "None");
    EXPECT_TRUE(editor->gifImgView->image().isNull());
    button("themeCancel")->click();
}

TEST_F(Decorations, StickerTagsCountUpAndAreNeverReused) {
    StickerView* first = addSticker();
    StickerView* second = addSticker();
    EXPECT_EQ(ViewTags::tag(first), 1);
    EXPECT_EQ(ViewTags::tag(second), 2);
    second->handle(StickerView::CloseHandle)->click();
    EXPECT_TRUE(editorFlags.stickersChanged);
    StickerView* third = addSticker();
    EXPECT_EQ(ViewTags::tag(third), 3);
    EXPECT_EQ(editor->count, 4);
    ASSERT_EQ(editor->allStickerView.size(), 3);
    EXPECT_EQ(editor->allStickerView[1].data(), second) << "a closed sticker stays listed";
    EXPECT_TRUE(second->isHidden());
    // Placed at the middle of the preview, 100 points square, above the frame and the theme preview.
    EXPECT_EQ(third->centre(), QRectF(editor->containerView->rect()).center());
    EXPECT_EQ(third->contentView()->size(), QSize(100, 100));
    EXPECT_EQ(third->parentWidget(), editor->overlayView.data());
}

TEST_F(Decorations, OneStickerAtATimeShowsItsHandles) {
    StickerView* a = addSticker();
    EXPECT_EQ(editor->selectedStickerView(), a);
    EXPECT_TRUE(a->showsEditingHandles());
    StickerView* b = addSticker();
    EXPECT_FALSE(a->showsEditingHandles()) << "adding selects the new one";
    EXPECT_TRUE(b->showsEditingHandles());

    struct Step {
        StickerView* select;
        StickerView* expected;
    } steps[] = {{a, a}, {a, a}, {nullptr, nullptr}, {nullptr, nullptr}, {b, b}};
    for (const Step& s : steps) {
        editor->setSelectedStickerView(s.select);
        EXPECT_EQ(editor->selectedStickerView(), s.expected);
        EXPECT_EQ(a->showsEditingHandles(), s.expected == a);
        EXPECT_EQ(b->showsEditingHandles(), s.expected == b);
        if (s.expected) {
            EXPECT_EQ(editor->overlayView->children().last(), s.expected) << "in front";
        }
    }
    // A tap or a drag on a sticker selects it.
    QTest::keyClick(a, Qt::Key_Space);
    EXPECT_EQ(editor->selectedStickerView(), a);
    QTest::keyClick(b, Qt::Key_Left);
    EXPECT_EQ(editor->selectedStickerView(), b);
}

TEST_F(Decorations, TheGridAddsStickersOfTheTappedCategory) {
    openMenu(5);
    items(editor->stickerScrollView)[2]->click();
    EXPECT_EQ(editor->stickerArray, editor->catalogues.sticker2DArray[2]);
    EXPECT_EQ(editor->stickerCollection->numberOfItems(), 29);
    EXPECT_EQ(borderedItems(editor->stickerScrollView), 1);
    ViewTags::sendSubviewToBack(editor->overlayView);
    editor->didSelectItemAtIndexPath(editor->stickerCollection, 3);
    ASSERT_EQ(editor->allStickerView.size(), 1);
    EXPECT_TRUE(editorFlags.stickersChanged);
    EXPECT_TRUE(overlayInFront());
    auto* picture = dynamic_cast<ImageView*>(editor->selectedStickerView()->contentView());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(rgb(picture->image()), rgb(Bundle::imageNamed(editor->catalogues.sticker2DArray[2][3])));
}

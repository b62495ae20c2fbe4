#include "EditorOnScreen.h"
#include "MediaFixtures.h"
#include "editor/EditorFlags.h"
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor movieColour(200, 90, 40);

QImage frameAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    return picture ? *picture : QImage();
}

QColor through(const QString& lookupName, QColor colour) {
    const Result<LookupFilter> look =
        LookupFilter::fromFile(Bundle::urlForResource(lookupName, "png").path());
    if (!look) return {};
    QImage one(1, 1, QImage::Format_RGBA8888);
    one.setPixelColor(0, 0, colour);
    return look->filteredImage(one).pixelColor(0, 0);
}

// An editor on screen playing a small movie of one colour (96 × 64, 1 s, a tone); no slideshow render.
class FilterAndGlitter : public EditorOnScreen {
  protected:
    void SetUp() override {
        EditorOnScreen::SetUp();
        if (HasFatalFailure()) return;
        fixtures::MovieSpec spec;
        spec.frames = 30;
        spec.width = 96;
        spec.height = 64;
        spec.picture = [](int) {
            QImage image(96, 64, QImage::Format_RGBA8888);
            image.fill(movieColour);
            return image;
        };
        movie = fixtures::makeMovie(tmp.filePath("movie.mp4"), spec);
        editor->videoURL = editor->urlWithFrame = movie;
        editor->setupPlayer(movie);
        // The strips fill one item per queued task.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return item(editor->filterScrollView, 31) && item(editor->glitterScrollView, 15); }));
    }
    void TearDown() override { ProgressHud::dismiss(); }
    ThumbnailButton* item(ScrollStrip* strip, int tag) const {
        for (QWidget* view : strip->subviews())
            if (ViewTags::tag(view) == tag) return dynamic_cast<ThumbnailButton*>(view);
        return nullptr;
    }
    // Taps a strip item and waits until its preview (or its failure) is in.
    void tapAndWait(ScrollStrip* strip, int tag) {
        ThumbnailButton* button = item(strip, tag);
        ASSERT_NE(button, nullptr) << "no item " << tag;
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 60000));
    }
    Url playing() const { return editor->player->currentItem()->url(); }

    Url movie;
};

TEST_F(FilterAndGlitter, FilterStripHoldsNoneAndEveryLookWithThumbnailsMadeOffTheGuiThread) {
    const int looks = int(SharedCatalogues::filterLookupArray().size());
    ASSERT_EQ(looks, 32);
    for (int i = 0; i < looks; ++i) {
        ThumbnailButton* button = item(editor->filterScrollView, i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << i;
    }
    EXPECT_FALSE(item(editor->filterScrollView, 0)->image().isNull()) << "\"None\" shows its picture at once";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !item(editor->filterScrollView, looks - 1)->image().isNull(); }, 30000));
    // Item i shows the sample picture through "BD(i+1)".
    const QImage sample = Bundle::imageNamed("trans2");
    const QImage thumb = item(editor->filterScrollView, 5)->image();
    const QColor expected = through("BD6", sample.pixelColor(sample.width() / 2, sample.height() / 2));
    EXPECT_TRUE(fixtures::near(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), expected, 20));
}

// Item i recolours through "BD(i+1)" ("BD1" is never used), at the movie's own pixel size.
TEST_F(FilterAndGlitter, ALookPreviewsTheWholeMovieAtItsOwnSizeAndDoneKeepsIt) {
    for (const auto& [tag, lookup] : {std::pair{1, "BD2"}, std::pair{31, "BD32"}}) {
        SCOPED_TRACE(lookup);
        const Url before = editor->videoURL;
        tapAndWait(editor->filterScrollView, tag);
        EXPECT_TRUE(editorFlags.filterChanged);
        ASSERT_NE(editor->urlWithFrame, before);
        EXPECT_EQ(playing(), editor->urlWithFrame);
        EXPECT_EQ(editor->videoURL, before) << "only Done adopts the preview";
        const QImage picture = frameAt(editor->urlWithFrame, 0.5);
        EXPECT_EQ(picture.size(), QSize(96, 64));
        const QColor source = frameAt(before, 0.5).pixelColor(48, 32);
        EXPECT_TRUE(fixtures::near(picture.pixelColor(48, 32), through(lookup, source)))
            << picture.pixelColor(48, 32).name().toStdString();
        EXPECT_EQ(fixtures::countVideoFrames(editor->urlWithFrame), 30);
        editor->filterDoneBtn();
        EXPECT_EQ(editor->videoURL, editor->urlWithFrame);
        EXPECT_FALSE(editorFlags.filterChanged);
    }
}

// Cancel and "None" discard the preview: the movie as it was plays, and a later Done adopts nothing.
TEST_F(FilterAndGlitter, CancelAndNoneReturnToTheMovieAsItWas) {
    const std::function<void()> leave[] = {[&] { item(editor->filterScrollView, 0)->click(); },
                                           [&] { editor->filterCancel(); }};
    for (const auto& discard : leave) {
        tapAndWait(editor->filterScrollView, 3);
        ASSERT_NE(editor->urlWithFrame, movie);
        discard();
        EXPECT_FALSE(editorFlags.filterChanged);
        EXPECT_EQ(editor->urlWithFrame, movie);
        EXPECT_EQ(playing(), movie);
        editor->filterDoneBtn();
        EXPECT_EQ(editor->videoURL, movie);
    }
    // "None" with no preview starts no job.
    item(editor->filterScrollView, 0)->click();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_EQ(editor->videoURL, movie);
}

TEST_F(FilterAndGlitter, AMissingMovieIsToldAndStartsNothing) {
    editor->videoURL = editor->urlWithFrame = Url::fileURLWithPath(tmp.filePath("gone.mp4"));
    item(editor->filterScrollView, 2)->click();
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_FALSE(editorFlags.filterChanged);
    EXPECT_NE(editor->presentedViewController(), nullptr) << "the user is told";
}

TEST_F(FilterAndGlitter, GlitterScalesByHeightForWidePicturesElseByWidth) {
    const struct {
        QSizeF movie, picture, element;
    } cases[] = {
        {{1080, 1920}, {1000, 500}, {3840, 1920}},
        {{1080, 1080}, {500, 1000}, {1080, 2160}},
        {{1080, 1080}, {400, 400}, {1080, 1080}},
        {{96, 64}, {100, 50}, {128, 64}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glitterSize(c.movie, c.picture), c.element)
            << c.movie.width() << "×" << c.movie.height() << " with " << c.picture.width() << "×"
            << c.picture.height();
}

// The glitter panel opens from the filter panel; a glitter previews over the movie, Cancel drops it, Done
// keeps it.
TEST_F(FilterAndGlitter, GlitterOpensFromTheFilterPanelPreviewsAndIsKeptOnlyByDone) {
    auto* open = editor->filterView->findChild<QPushButton*>("glitterOpenBtn");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->accessibleName(), "Glitter");
    open->click();
    EXPECT_EQ(editor->glitterViewBottomConstraint.constant(), 0);
    EXPECT_EQ(editor->filterViewBottomConstraint.constant(), VideoViewController::toolPanelHidden);
    ASSERT_EQ(editor->glitterScrollViewCount + 1, SharedCatalogues::glitterThumbArray().size());

    tapAndWait(editor->glitterScrollView, 0);
    EXPECT_TRUE(editorFlags.glitterChanged);
    ASSERT_NE(editor->urlWithFrame, movie);
    EXPECT_EQ(playing(), editor->urlWithFrame);
    const QImage plain = frameAt(movie, 0.5), sparkled = frameAt(editor->urlWithFrame, 0.5);
    ASSERT_EQ(sparkled.size(), QSize(96, 64));
    int changed = 0;
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 96; x += 4)
            changed += !fixtures::near(plain.pixelColor(x, y), sparkled.pixelColor(x, y));
    EXPECT_GT(changed, 0) << "the glitter shows over the movie";

    editor->glitterCancel();
    EXPECT_FALSE(editorFlags.glitterChanged);
    EXPECT_EQ(editor->urlWithFrame, movie);
    EXPECT_EQ(playing(), movie);
    editor->glitterDone();
    EXPECT_EQ(editor->videoURL, movie);

    tapAndWait(editor->glitterScrollView, 15);
    const Url preview = editor->urlWithFrame;
    ASSERT_NE(preview, movie);
    editor->glitterDone();
    EXPECT_EQ(editor->videoURL, preview);
    EXPECT_FALSE(editorFlags.glitterChanged);
}

} // namespace

#include "EditorOnScreen.h"
#include "MediaFixtures.h"
#include "SanitizedBuild.h"
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/GlitterFit.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerItem.h"
#include "platform/media/player/PlayerView.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor movieColour(200, 90, 40);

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
        editor->videoURL = movie;
        editor->setupPlayer(movie);
        // The filter panel is open; its strip fills one item per queued task.
        editor->didSelectItemAtIndexPath(editor->mainCollection, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return filterItem(31); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !previewPicture().isNull(); }, 10000));
        editor->player->pause(); // a paused preview must show a look too
        QTest::qWait(200);
        plain = previewCentre();
    }
    void TearDown() override { ProgressHud::dismiss(); }
    ThumbnailButton* item(const char* strip, int tag) const {
        auto* found = editor->view()->findChild<ScrollStrip*>(strip);
        for (QWidget* view : found ? found->subviews() : QList<QWidget*>())
            if (ViewTags::tag(view) == tag) return dynamic_cast<ThumbnailButton*>(view);
        return nullptr;
    }
    ThumbnailButton* filterItem(int tag) const { return item("filterScrollView", tag); }
    // Item `tag` of the glitter strip, which fills once the glitter panel has opened.
    ThumbnailButton* glitterItem(int tag) const {
        ThumbnailButton* found = nullptr;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return (found = item("glitterScrollView", tag)) != nullptr; }, 10000));
        return found;
    }
    FilterPanel& filters() const { return *editor->filterPanel; }
    GlitterPanel& glitters() const { return *editor->glitterPanel; }
    QImage previewPicture() const { return editor->vcPlayer->playerView()->latestImage(); }
    QColor previewCentre() const {
        const QImage picture = previewPicture();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    // Waits at most `ms` for the preview's centre to be near `colour`.
    bool previewShows(QColor colour, qint64 ms) const {
        return QTest::qWaitFor([&] { return fixtures::near(previewCentre(), colour); }, int(ms));
    }
    Url playing() const { return editor->player->currentItem()->url(); }

    Url movie;
    QColor plain; // the preview's centre as drawn, with no look
};

TEST_F(FilterAndGlitter, FilterStripHoldsNoneAndEveryLookWithThumbnailsMadeOffTheGuiThread) {
    const int looks = int(SharedCatalogues::filterLookupArray().size());
    ASSERT_EQ(looks, 32);
    for (int i = 0; i < looks; ++i) {
        ThumbnailButton* button = filterItem(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << i;
    }
    EXPECT_FALSE(filterItem(0)->image().isNull()) << "\"None\" shows its picture at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !filterItem(looks - 1)->image().isNull(); }, 30000));
    // Item i shows the sample picture through "BD(i+1)".
    const QImage sample = Bundle::imageNamed("trans2");
    const QImage thumb = filterItem(5)->image();
    const QColor expected = through("BD6", sample.pixelColor(sample.width() / 2, sample.height() / 2));
    EXPECT_TRUE(fixtures::near(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), expected, 20));
}

// Item i draws the preview through "BD(i+1)" ("BD1" is never used) as it is shown, within 0.2 s, a paused
// preview too; Done makes the look the greeting's, and no movie is made.
TEST_F(FilterAndGlitter, ALookShowsInThePreviewAtOnceAndDoneKeepsItInTheGreeting) {
    for (const auto& [tag, lookup] : {std::pair{1, "BD2"}, std::pair{31, "BD32"}}) {
        SCOPED_TRACE(lookup);
        const QColor expected = through(lookup, plain);
        ASSERT_FALSE(fixtures::near(expected, plain)) << "the look must show on this colour";
        QElapsedTimer clock;
        clock.start();
        filterItem(tag)->click();
        EXPECT_TRUE(previewShows(expected, timeBound(200) - clock.elapsed()))
            << previewCentre().name().toStdString() << " instead of " << expected.name().toStdString();
        EXPECT_FALSE(ProgressHud::isVisible()) << "no job";
        EXPECT_EQ(filters().shownLook(), lookup);
        EXPECT_NE(editor->greeting.look, lookup) << "only Done keeps it";
        filters().filterDoneBtn();
        EXPECT_EQ(editor->greeting.look, lookup);
        EXPECT_EQ(editor->videoURL, movie);
        EXPECT_EQ(playing(), movie);
    }
}

// Cancel and "None" take the look off the preview; Cancel goes back to the greeting's look.
TEST_F(FilterAndGlitter, CancelAndNoneTakeTheLookOffThePreview) {
    filterItem(3)->click();
    ASSERT_TRUE(previewShows(through("BD4", plain), 2000));
    filterItem(0)->click();
    EXPECT_TRUE(previewShows(plain, 2000));
    EXPECT_TRUE(filters().shownLook().isEmpty());
    filters().filterDoneBtn();
    EXPECT_TRUE(editor->greeting.look.isEmpty());

    // With a look in the greeting, Cancel shows it again.
    filterItem(3)->click();
    filters().filterDoneBtn();
    filterItem(7)->click();
    ASSERT_TRUE(previewShows(through("BD8", plain), 2000));
    filters().filterCancel();
    EXPECT_TRUE(previewShows(through("BD4", plain), 2000));
    EXPECT_EQ(editor->greeting.look, "BD4");
    EXPECT_EQ(filters().shownLook(), "BD4");
    EXPECT_EQ(playing(), movie);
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

// The glitter panel opens from the filter panel; a glitter lays its picture over the preview (from the top
// left, scaled as over the movie), Cancel takes it away, Done keeps it in the greeting.
TEST_F(FilterAndGlitter, GlitterOpensFromTheFilterPanelPreviewsAndIsKeptOnlyByDone) {
    auto* open = editor->view()->findChild<QPushButton*>("glitterOpenBtn");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->accessibleName(), "Glitter");
    open->click();
    EXPECT_EQ(glitters().bottom().constant(), 0);
    EXPECT_EQ(filters().bottom().constant(), VideoViewController::toolPanelHidden);
    ASSERT_NE(glitterItem(int(SharedCatalogues::glitterThumbArray().size()) - 1), nullptr);

    glitterItem(0)->click();
    const QString name = SharedCatalogues::glitterArray()[0];
    const QImage glitter = Bundle::imageNamed(name);
    ASSERT_FALSE(editor->glitterImgView->isHidden());
    EXPECT_EQ(editor->glitterImgView->image(), glitter);
    EXPECT_EQ(QRectF(editor->glitterImgView->geometry()),
              QRectF(QPointF(0, 0), glitterSize(QSizeF(editor->overlayView->size()), QSizeF(glitter.size())))
                  .toRect());
    EXPECT_EQ(editor->overlayView->children().first(), editor->glitterImgView.data()) << "under the rest";
    EXPECT_EQ(editor->containerView->children().last(), editor->overlayView.data()) << "over the movie";
    EXPECT_FALSE(ProgressHud::isVisible()) << "no job";

    glitters().glitterCancel();
    EXPECT_TRUE(editor->glitterImgView->isHidden());
    EXPECT_TRUE(editor->greeting.glitter.isEmpty());

    glitterItem(15)->click();
    glitters().glitterDone();
    EXPECT_EQ(editor->greeting.glitter, SharedCatalogues::glitterArray()[15]);
    EXPECT_FALSE(editor->glitterImgView->isHidden());
    EXPECT_EQ(editor->videoURL, movie);
}

// Glitter opened from the filter panel keeps the look shown pending: the glitter panel's Cancel leaves the
// greeting without it, its Done keeps both.
TEST_F(FilterAndGlitter, TheGlitterPanelDecidesTheLookShownInTheFilterPanel) {
    filterItem(3)->click();
    filters().openGlitterPanel();
    EXPECT_TRUE(editor->greeting.look.isEmpty()) << "opening the glitter panel keeps nothing";
    glitterItem(2)->click();
    glitters().glitterCancel();
    EXPECT_TRUE(editor->greeting.look.isEmpty());
    EXPECT_TRUE(editor->greeting.glitter.isEmpty());
    EXPECT_TRUE(filters().shownLook().isEmpty());
    EXPECT_TRUE(previewShows(plain, 2000)) << "the look is off the preview";
    EXPECT_EQ(filterItem(3)->borderColor().alpha(), 0) << "and off the strip";

    filterItem(3)->click();
    filters().openGlitterPanel();
    glitterItem(2)->click();
    glitters().glitterDone();
    EXPECT_EQ(editor->greeting.look, "BD4");
    EXPECT_EQ(editor->greeting.glitter, SharedCatalogues::glitterArray()[2]);
    EXPECT_TRUE(previewShows(through("BD4", plain), 2000));
}

} // namespace

/*
 * Drives the editor's frame, theme, filter, glitter and sticker panels as a user would and checks
 * the preview, the greeting and the final movie. A tap in a panel changes only the preview, the
 * panel's Done writes the choice to the greeting, and the editor's Done renders a movie from the
 * greeting. Decorations opens and closes the panels once so that their strips exist;
 * DecoratedMovie adds photos and the share screen so that rendering can run. Tests pick items by
 * their position in a strip, which must match the catalogue's order.
 */
#include "EditorOnScreen.h"
#include "SanitizedBuild.h"
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/slideshow/MovieMaker.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
// QImage calls two images different when their formats differ, even with equal pixels, so both
// sides of a comparison are brought to one format.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// An editor on screen with its overlay set up and its strips filled (no movie: the decorations are under
// test). The frame, theme and filter panels build their strips when they first open: they have opened and
// closed.
class Decorations : public EditorOnScreen {
  protected:
    void SetUp() override {
        EditorOnScreen::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would run on an editor that may not be there.
        if (HasFatalFailure()) return;
        const auto& c = editor->catalogues;
        // Menu items 1, 2, 4 and 5 open the frame, theme, filter and sticker panels. Each is left
        // by its cancel button, so the greeting stays without a choice.
        openMenu(1);
        button("frameCancelBtn")->click();
        openMenu(2);
        button("themeCancel")->click();
        openMenu(4);
        button("filterCancel")->click();
        openMenu(5);
        button("stickCancelBtn")->click();
        // The strips fill while the event loop runs, so their sizes are polled for up to 5 s. The
        // filter strip is not waited for here; DecoratedMovie does that.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return editor->overlayView && items(frameStrip()).size() == c.frameThumbs.size() &&
                       items(themeStrip()).size() == c.themeThumbs.size() &&
                       items(strip("stickerScrollView")).size() == c.stickCatArr.size();
            },
            5000));
    }
    // Returns the strip's buttons in the order of their tags, so an index means the same item
    // however the views are stacked. Labels and other views are left out. A null strip gives an
    // empty list, which lets a wait keep polling until the strip exists.
    static QList<ThumbnailButton*> items(ScrollStrip* strip) {
        QList<ThumbnailButton*> found;
        if (!strip) return found;
        for (QWidget* w : strip->subviews())
            if (auto* b = dynamic_cast<ThumbnailButton*>(w)) found << b;
        std::sort(found.begin(), found.end(),
                  [](QWidget* a, QWidget* b) { return ViewTags::tag(a) < ViewTags::tag(b); });
        return found;
    }
    void openMenu(int item) { editor->didSelectItemAtIndexPath(editor->mainCollection, item); }
    ScrollStrip* frameStrip() const { return strip("frameScrollView"); }
    ScrollStrip* themeStrip() const { return strip("themeScrollView"); }
    ScrollStrip* filterStrip() const { return strip("filterScrollView"); }
    // Qt paints children in list order, so the last one lies on top. The container must have at
    // least one child.
    bool overlayInFront() const {
        return editor->containerView->children().last() == editor->overlayView.data();
    }
    // Relies on the editor selecting the sticker it has just added. The pointer is only borrowed:
    // the view belongs to the overlay.
    StickerView* addSticker() {
        editor->addSticker(Bundle::imageNamed("Bday1"));
        return editor->selectedStickerView();
    }
    static int borderedItems(ScrollStrip* strip) {
        int n = 0;
        // A border counts only if it has both a width and a visible colour, so an item may keep a
        // width with a clear colour and still count as not chosen.
        for (ThumbnailButton* b : items(strip))
            n += b->borderWidth() > 0 && b->borderColor().alpha() > 0;
        return n;
    }
};
} // namespace

TEST_F(Decorations, StripsFollowTheirGeometryRows) {
    // One row for each strip: the number of items, the first item's rectangle, the distance from
    // one item to the next and the first picture.
    struct Case {
        const char* name;
        ScrollStrip* strip;
        qint64 count;
        QRect first;
        double step;
        QString firstImage;
    } cases[] = {
        {"frames", frameStrip(), 33, {5, 1, 98, 98}, 113, editor->catalogues.frameThumbs[0]},
        {"themes", themeStrip(), 7, {5, 1, 98, 98}, 113, "None"},
        {"sticker categories",
         strip("stickerScrollView"),
         6,
         {5, 2, 36, 36},
         51,
         editor->catalogues.stickCatArr[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ThumbnailButton*> list = items(c.strip);
        ASSERT_EQ(list.size(), c.count);
        // For the frames this is 33 × 113 = 3729 wide and 1 high: the height equals the items' top
        // offset, not their own height.
        EXPECT_EQ(c.strip->contentSize(), QSizeF(c.step * c.count, c.first.y()));
        for (int i = 0; i < c.count; ++i) {
            // Frame item 4 begins at 5 + 4 × 113 = 457. Steps are multiplied before rounding, so
            // rounding errors cannot add up along the strip.
            EXPECT_EQ(list[i]->geometry(), c.first.translated(qRound(c.step * i), 0)) << i;
            EXPECT_FALSE(list[i]->accessibleName().isEmpty());
        }
        EXPECT_EQ(rgb(list[0]->image()), rgb(Bundle::imageNamed(c.firstImage)));
    }
    // Theme items carry their label underneath, and animate in place.
    QStringList labels;
    for (QWidget* w : themeStrip()->subviews())
        if (auto* l = qobject_cast<QLabel*>(w)) labels << l->text();
    EXPECT_EQ(labels, editor->catalogues.themeText);
    ThumbnailButton* rain = items(themeStrip())[1];
    openMenu(2);
    const QImage shown = rain->image();
    // With no picture here, the first one to load would pass for a step of the animation below.
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rain->image() != shown; }, 3000));
}

TEST_F(Decorations, AFrameTapShowsTheFrameOverThePreviewAndTwiceIsOnce) {
    const QList<ThumbnailButton*> frames = items(frameStrip());
    StickerView* sticker = addSticker();
    // Puts the layers in the wrong order on purpose, with the overlay at the back and the frame
    // above the sticker, so that the tap has to restore both.
    ViewTags::sendSubviewToBack(editor->overlayView);
    ViewTags::bringSubviewToFront(editor->frameImgView); // a frame must not cover the stickers
    openMenu(1);
    // The second tap on the same item must leave everything as it was, not switch the frame off.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        frames[4]->click();
        EXPECT_TRUE(editor->greeting.frame.isEmpty()) << "the greeting's once Done is tapped";
        EXPECT_EQ(rgb(editor->frameImgView->image()), rgb(Bundle::imageNamed("frame5")));
        EXPECT_EQ(borderedItems(frameStrip()), 1);
        EXPECT_EQ(frames[4]->borderColor(), QColor(Qt::black));
        EXPECT_TRUE(overlayInFront());
        EXPECT_EQ(editor->overlayView->children().last(), sticker) << "stickers stay above the frame";
    }
}

TEST_F(Decorations, FrameCancelPutsBackTheGreetingsFrame) {
    const QList<ThumbnailButton*> frames = items(frameStrip());
    // No such file has to exist: the path only serves to show at the end that cancelling did not
    // replace the editor's movie.
    editor->videoURL = Url::fileURLWithPath("/movies/current.mp4");
    // No frame in the greeting: cancel leaves none.
    openMenu(1);
    frames[2]->click();
    button("frameCancelBtn")->click();
    EXPECT_TRUE(editor->frameImgView->image().isNull());
    EXPECT_TRUE(editor->greeting.frame.isEmpty());
    EXPECT_FALSE(overlayInFront()) << "nothing left to show over the movie";
    EXPECT_EQ(borderedItems(frameStrip()), 0);

    // A confirmed frame comes back after a cancelled change.
    openMenu(1);
    frames[2]->click();
    button("frameCloseBtn")->click();
    // Frame names count from one and items from zero, so item 2 is frame3.
    EXPECT_EQ(editor->greeting.frame, "frame3");
    openMenu(1);
    // This choice is previewed but not confirmed, so cancel has to go back to the greeting's frame
    // and not to an empty preview.
    frames[7]->click();
    button("frameCancelBtn")->click();
    EXPECT_EQ(rgb(editor->frameImgView->image()), rgb(Bundle::imageNamed("frame3")));
    EXPECT_EQ(editor->greeting.frame, "frame3");
    EXPECT_EQ(frames[2]->borderColor(), QColor(Qt::black));
    EXPECT_EQ(editor->videoURL.path(), "/movies/current.mp4") << "the movie is left alone";
}

TEST_F(Decorations, ThemeTapPreviewsLiveAndCancelClearsThePreview) {
    const QList<ThumbnailButton*> themes = items(themeStrip());
    // Set directly on the view, without the panel, so the greeting itself has no frame during this
    // test.
    editor->frameImgView->setImage(Bundle::imageNamed("frame1"));
    openMenu(2);
    themes[1]->click();
    EXPECT_EQ(editor->gifImgView->gifName(), "Rain");
    EXPECT_FALSE(editor->gifImgView->image().isNull());
    EXPECT_TRUE(overlayInFront());
    EXPECT_FALSE(editor->frameImgView->image().isNull()) << "the frame stays under the preview";

    button("themeCancel")->click();
    EXPECT_TRUE(editor->gifImgView->gifName().isEmpty());
    EXPECT_TRUE(editor->gifImgView->image().isNull());
    EXPECT_TRUE(editor->greeting.theme.isEmpty());

    // "None" shows nothing.
    openMenu(2);
    // A real theme comes first, so that the tap on item 0 has a preview to clear.
    themes[3]->click();
    themes[0]->click();
    EXPECT_TRUE(editor->gifImgView->gifName().isEmpty());
    EXPECT_TRUE(editor->gifImgView->image().isNull());
    button("themeCancel")->click();
}

TEST_F(Decorations, StickerTagsCountUpAndAreNeverReused) {
    StickerView* first = addSticker();
    StickerView* second = addSticker();
    EXPECT_EQ(ViewTags::tag(first), 1);
    EXPECT_EQ(ViewTags::tag(second), 2);
    // Closes the newest sticker, the case in which a tag taken from the number of visible stickers
    // would hand out 2 a second time.
    second->handle(StickerView::CloseHandle)->click();
    StickerView* third = addSticker();
    EXPECT_EQ(ViewTags::tag(third), 3);
    // Holds the tag for the next sticker, so it stands at 4 after three have been added.
    EXPECT_EQ(editor->count, 4);
    // Closing only hides a sticker and keeps its place in the list, so a sticker's index stays one
    // below its tag.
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
        // What to select, and what must be selected afterwards. Selecting the same sticker twice
        // must not switch it off, null clears the selection and may be repeated, and the last step
        // goes from no selection to a sticker.
        StickerView* select;
        StickerView* expected;
    } steps[] = {{a, a}, {a, a}, {nullptr, nullptr}, {nullptr, nullptr}, {b, b}};
    for (const Step& s : steps) {
        editor->setSelectedStickerView(s.select);
        EXPECT_EQ(editor->selectedStickerView(), s.expected);
        EXPECT_EQ(a->showsEditingHandles(), s.expected == a);
        EXPECT_EQ(b->showsEditingHandles(), s.expected == b);
        // With nothing selected there is no view to look for at the front.
        if (s.expected) {
            EXPECT_EQ(editor->overlayView->children().last(), s.expected) << "in front";
        }
    }
    // A tap or a drag on a sticker selects it.
    QTest::keyClick(a, Qt::Key_Space);
    EXPECT_EQ(editor->selectedStickerView(), a);
    // Keys take the place of the pointer here: Space for the tap above and an arrow for the drag.
    // Each goes to the sticker that is not selected, so the selection has to change.
    QTest::keyClick(b, Qt::Key_Left);
    EXPECT_EQ(editor->selectedStickerView(), b);
}

TEST_F(Decorations, TheGridAddsStickersOfTheTappedCategory) {
    openMenu(5);
    items(strip("stickerScrollView"))[2]->click();
    EXPECT_EQ(editor->stickerPanel->shownStickers(), editor->catalogues.sticker2DArray[2]);
    auto* grid = find<CollectionView>("stickerCollection");
    // The number is written out because the comparison above would also hold if both lists were
    // empty.
    EXPECT_EQ(grid->numberOfItems(), 29);
    EXPECT_EQ(borderedItems(strip("stickerScrollView")), 1);
    // Sends the overlay behind the movie first, so adding a sticker has to bring it back to the
    // front.
    ViewTags::sendSubviewToBack(editor->overlayView);
    grid->cellForItem(3)->click();
    ASSERT_EQ(editor->allStickerView.size(), 1);
    EXPECT_TRUE(overlayInFront());
    // The content is held as a general view, and only an ImageView has a picture to compare.
    auto* picture = dynamic_cast<ImageView*>(editor->selectedStickerView()->contentView());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(rgb(picture->image()), rgb(Bundle::imageNamed(editor->catalogues.sticker2DArray[2][3])));
}

namespace {
constexpr int movieSide = MovieMaker::movieSide;
const QColor grey(128, 128, 128);

// Mean colour of a small square of `image` around `centre` (pixels).
QColor meanAround(const QImage& image, QPoint centre, int radius = 3) {
    // Averages (2 × radius + 1)² pixels, 49 by default and 9 for a radius of 1, so that the noise
    // of video compression evens out. The whole square must lie inside the image.
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The largest difference in a single channel, without alpha: (128, 128, 128) and (120, 131, 108)
// are 20 apart. A strong shift in one channel is therefore not averaged away.
int distance(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A picture that cannot be read gives a null image, which the caller's size check turns into a
// failure.
QImage frameAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

Image greyPhoto() {
    QImage picture(240, 240, QImage::Format_RGB32);
    picture.fill(grey);
    // The photo is square and needs no turning, so the middle of the movie shows plain grey.
    return Image{picture, QImageIOHandler::TransformationNone, picture.size()};
}

// Sorted by name, so equal folders give equal lists. Subfolders are not searched.
QStringList moviesIn(const QString& folder) {
    return QDir(folder).entryList({"*.mp4", "*.mov"}, QDir::Files, QDir::Name);
}

// The editor over two plain grey photos, nothing rendered yet (no player: only files are checked).
class DecoratedMovie : public Decorations {
  protected:
    void SetUp() override {
        Decorations::SetUp();
        if (HasFatalFailure()) return;
        // Lets the editor open the real share screen by name once the movie is finished; the tests
        // read the movie's URL from it.
        Storyboard::registerScreen("ShareViewController",
                                   [] { return std::make_shared<ShareViewController>(); });
        editor->imgArray = {greyPhoto(), greyPhoto()};
        // The greeting must name as many photos as are loaded, or the final movie cannot start; a
        // test below uses exactly that mismatch.
        editor->greeting.photos.resize(2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return items(filterStrip()).size() == SharedCatalogues::filterLookupArray().size(); },
            5000));
    }
    // Null while another screen is on top, so it serves both as the condition to wait for and as
    // the way to the finished movie.
    ShareViewController* shareOnTop() const {
        return dynamic_cast<ShareViewController*>(nav->topViewController());
    }
    Alert* alertShown() const { return dynamic_cast<Alert*>(editor->presentedViewController()); }
};
} // namespace

TEST_F(DecoratedMovie, DoneRendersTheGreetingsFrameAndLookOnce) {
    const QImage frame = Bundle::imageNamed("frame1");
    const QPoint balloon(96, 150); // a balloon near the top left corner of the frame picture
    ASSERT_EQ(frame.size(), QSize(movieSide, movieSide));
    // The balloon must be opaque and the middle clear in the frame picture itself, or the two
    // colour checks on the movie would not tell the frame from the photo.
    ASSERT_EQ(frame.pixelColor(balloon).alpha(), 255);
    ASSERT_EQ(frame.pixelColor(540, 540).alpha(), 0) << "clear in the middle";
    const QString lookName = SharedCatalogues::filterLookupArray()[3];
    const Result<LookupFilter> look = LookupFilter::fromFile(Bundle::urlForResource(lookName, "png").path());
    ASSERT_TRUE(look) << look.error().toStdString();
    // Runs the look over a small grey picture to learn the colour the photo should have in the
    // movie, so no expected colour is written down here.
    QImage greyPicture(8, 8, QImage::Format_RGB32);
    greyPicture.fill(grey);
    const QColor greyInLook = look->filteredImage(greyPicture).pixelColor(4, 4);
    // The movie's middle is later allowed to be less than 8 away from this colour. With more than
    // 20 between filtered and plain grey, a movie without the look cannot pass.
    ASSERT_GT(distance(greyInLook, grey), 20) << "the look must show on grey to be checked";

    openMenu(1);
    items(frameStrip())[0]->click();
    button("frameCloseBtn")->click();
    openMenu(4);
    items(filterStrip())[3]->click();
    button("filterDoneBtn")->click();
    EXPECT_EQ(editor->greeting.frame, "frame1");
    EXPECT_EQ(editor->greeting.look, lookName);

    editor->doneBtnTapped();
    // The card must show as soon as the call returns, before the event loop runs again.
    EXPECT_TRUE(ProgressHud::isVisible());
    EXPECT_EQ(ProgressHud::status(), "Please wait..");
    // Rendering goes on while events are handled, with up to two minutes for it. The share screen
    // on top is the sign that it succeeded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shareOnTop() != nullptr; }, 120000));
    EXPECT_FALSE(ProgressHud::isVisible());
    const Url movie = shareOnTop()->videoURL;
    EXPECT_TRUE(shareOnTop()->isVideo);
    EXPECT_TRUE(movie.path().startsWith(Paths::temporaryDirectory()));
    // The final movie needs a file of its own, apart from the plain slideshow's.
    EXPECT_NE(movie, VideoViewController::slideshowMovieURL());

    const QImage picture = frameAt(movie, 1.0);
    ASSERT_EQ(picture.size(), QSize(movieSide, movieSide));
    QDir().mkpath("/tmp/wishreel-shots");
    picture.save("/tmp/wishreel-shots/decor-final-frame-and-look.png");
    // A radius of 1 keeps the sample within the balloon. The frame's colours are compared without
    // the look, which must change only the photo beneath.
    EXPECT_LT(distance(meanAround(picture, balloon, 1), meanAround(frame, balloon, 1)), 24)
        << "the frame, over the look";
    EXPECT_LT(distance(meanAround(picture, {540, 540}), greyInLook), 8) << "the photo, in the look";

    // Back from the share screen, Done again renders nothing and opens the same movie.
    nav->popViewController(nav->topViewController(), false);
    // Listed before the second Done, so that an extra file would show up.
    const QStringList movies = moviesIn(Paths::temporaryDirectory());
    editor->doneBtnTapped();
    EXPECT_FALSE(ProgressHud::isVisible());
    // Nothing is waited for this time: with an unchanged greeting the share screen must open
    // within the call itself.
    ASSERT_NE(shareOnTop(), nullptr);
    EXPECT_EQ(shareOnTop()->videoURL, movie);
    EXPECT_EQ(moviesIn(Paths::temporaryDirectory()), movies);
}

// A final movie that cannot start or fails on the way leaves the editor as it was and says why.
TEST_F(DecoratedMovie, AFinalMovieThatCannotBeMadeKeepsTheEditorAndTellsTheUser) {
    const struct Case {
        // Each case damages one field of a greeting that would otherwise work, so the alert can be
        // traced to that field.
        const char* name;
        std::function<void(Greeting&)> spoil;
    } cases[] = {
        {"more photos named than loaded", [](Greeting& g) { g.photos.resize(3); }},
        {"a frame missing from the bundle", [](Greeting& g) { g.frame = "noSuchFrame"; }},
        {"a theme missing from the bundle", [](Greeting& g) { g.theme = "noSuchTheme"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Greeting spoilt = editor->greeting;
        c.spoil(spoilt);
        editor->greeting = spoilt;
        editor->doneBtnTapped();
        // The card goes away whether the movie fails at the start or on the way, so one wait
        // covers both.
        ASSERT_TRUE(QTest::qWaitFor([] { return !ProgressHud::isVisible(); }, 60000));
        EXPECT_EQ(nav->topViewController(), editor.get());
        ASSERT_NE(alertShown(), nullptr);
        EXPECT_EQ(alertShown()->title(), "The movie could not be finished");
        EXPECT_FALSE(alertShown()->message().isEmpty());
        // The user's choices must survive the failure, even the one that caused it.
        EXPECT_EQ(editor->greeting, spoilt);
        // This looks for an empty list, not an unchanged one, so the temporary folder must hold no
        // movies when the test begins.
        EXPECT_TRUE(moviesIn(Paths::temporaryDirectory()).isEmpty()) << "nothing half made is left";
        // The alert has to be gone before the next case, which would otherwise find this one and
        // take it for its own.
        alertShown()->triggerAction(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->presentedViewController(); }, 5000));
        // The cases share one editor, so all three fields are put back whichever one was damaged.
        editor->greeting.photos.resize(2);
        editor->greeting.frame.clear();
        editor->greeting.theme.clear();
    }
}

// A panel's Done only writes the greeting: no job, no movie, at once.
TEST_F(DecoratedMovie, APanelDoneChangesOnlyTheGreeting) {
    const QString look = SharedCatalogues::filterLookupArray()[2];
    const QString glitter = SharedCatalogues::glitterArray()[1];
    const struct Case {
        // The choose step makes the choice in its panel, done names the button that confirms it,
        // and expected applies the one change the greeting should then show.
        const char* name;
        std::function<void()> choose;
        const char* done;
        std::function<void(Greeting&)> expected;
    } cases[] = {
        {"frame", [&] { openMenu(1), items(frameStrip())[3]->click(); }, "frameCloseBtn",
         [](Greeting& g) { g.frame = "frame4"; }},
        {"theme", [&] { openMenu(2), items(themeStrip())[6]->click(); }, "themeDone",
         [](Greeting& g) { g.theme = "Snowfall"; }},
        {"look", [&] { openMenu(4), items(filterStrip())[2]->click(); }, "filterDoneBtn",
         [&](Greeting& g) { g.look = look; }},
        {"glitter",
         [&] {
             openMenu(4);
             button("glitterOpenBtn")->click();
             // The glitter strip fills after it opens, and item 1 can be clicked only once there
             // are two. A failed ASSERT leaves this lambda only; the rest of the case still runs.
             ASSERT_TRUE(QTest::qWaitFor([&] { return items(strip("glitterScrollView")).size() > 1; }, 5000));
             items(strip("glitterScrollView"))[1]->click();
         },
         "glitterDone", [&](Greeting& g) { g.glitter = glitter; }},
    };
    // Carried from case to case, so every Done must also leave the earlier choices alone: after
    // the look, the frame and the theme are still expected.
    Greeting expected = editor->greeting;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList movies = moviesIn(Paths::temporaryDirectory());
        c.choose();
        EXPECT_EQ(editor->greeting, expected) << "nothing is kept before Done";
        QElapsedTimer clock;
        // Started after the choice, so opening the panel and filling its strip do not count
        // towards the limit.
        clock.start();
        button(c.done)->click();
        EXPECT_LT(clock.elapsed(), timeBound(300));
        c.expected(expected);
        EXPECT_EQ(editor->greeting, expected);
        EXPECT_FALSE(ProgressHud::isVisible()) << "no progress card";
        // Gives a job started by mistake a moment to create its file before the folder is listed
        // again.
        QTest::qWait(100);
        EXPECT_EQ(moviesIn(Paths::temporaryDirectory()), movies) << "no new movie";
    }
}

TEST_F(Decorations, ScreenshotsOfTheDecorationPanelsAndADecoratedPreview) {
    // Saving a picture does not create folders, so without this the saves below would fail.
    QDir().mkpath("/tmp/wishreel-shots");
    auto shoot = [&](const QString& name) {
        QTest::qWait(700); // panels slide for half a second
        EXPECT_TRUE(window->grab().toImage().save("/tmp/wishreel-shots/decor-" + name + ".png"));
    };
    openMenu(1);
    items(frameStrip())[1]->click();
    shoot("frames");
    button("frameCloseBtn")->click();
    openMenu(2);
    items(themeStrip())[2]->click();
    shoot("themes");
    button("themeCancel")->click();
    openMenu(5);
    items(strip("stickerScrollView"))[3]->click();
    shoot("stickers");
    button("stickerCross")->click();

    openMenu(2);
    // This choice is neither confirmed nor cancelled, so the theme is still playing in the last
    // picture.
    items(themeStrip())[6]->click();
    const QString stickers[] = {"Bday3", "Love2", "summer5"};
    for (const QString& name : stickers)
        editor->addSticker(Bundle::imageNamed(name));
    // The list follows the order of adding, so entry 0 is Bday3. It is moved, turned and enlarged,
    // entry 1 is moved and mirrored, and the third stays in the middle as added.
    auto* turned = dynamic_cast<StickerView*>(editor->allStickerView[0].data());
    turned->setCentre({110, 110});
    turned->setAngle(-25);
    turned->setScale(1.3);
    auto* mirrored = dynamic_cast<StickerView*>(editor->allStickerView[1].data());
    mirrored->setCentre({280, 290});
    mirrored->flip();
    shoot("preview");
}

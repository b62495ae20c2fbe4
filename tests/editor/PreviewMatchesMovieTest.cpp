// What the editor's preview shows (the player's picture, drawn through the look, with the overlay over it)
// is what the final movie holds.
#include "SanitizedBuild.h"
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/LookupFilter.h"
#include "platform/media/player/Player.h"
#include "platform/media/player/PlayerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// A photo of four coloured quarters, so that a picture placed or scaled wrongly shows too.
Image quarters(QColor a, QColor b, QColor c, QColor d) {
    QImage picture(480, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 240, 240, a);
    painter.fillRect(240, 0, 240, 240, b);
    painter.fillRect(0, 240, 240, 240, c);
    painter.fillRect(240, 240, 240, 240, d);
    return Image{picture, QImageIOHandler::TransformationNone, picture.size()};
}

QImage movieFrameAt(const Url& movie, double seconds) {
    AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
    const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
    return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Pictures are compared at 96 × 96 in cells of 6 × 6 pixels: the largest mean difference of a cell, in
// levels of one channel (0…255).
constexpr int compareSide = 96, cellSide = 6;
// The preview is the plain slideshow decoded, scaled by the player and recoloured after; the movie is
// recoloured and framed before it is encoded: within this many levels they show the same.
constexpr double tolerance = 14;

double largestCellDifference(const QImage& a, const QImage& b) {
    const QImage x = a.scaled(compareSide, compareSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(compareSide, compareSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double largest = 0;
    for (int cy = 0; cy < compareSide; cy += cellSide)
        for (int cx = 0; cx < compareSide; cx += cellSide)
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0;
                for (int py = cy; py < cy + cellSide; ++py)
                    for (int px = cx; px < cx + cellSide; ++px) {
                        const QColor p = x.pixelColor(px, py), q = y.pixelColor(px, py);
                        const int values[2][3] = {{p.red(), p.green(), p.blue()},
                                                  {q.red(), q.green(), q.blue()}};
                        sum += values[0][channel] - values[1][channel];
                    }
                largest = std::max(largest, std::abs(sum) / (cellSide * cellSide));
            }
    return largest;
}

// `picture` through `look` (when given) with `frame` (when given) stretched over it.
QImage decorated(const QImage& picture, const LookupFilter* look, const QImage& frame) {
    QImage result = look ? look->filteredImage(picture) : picture;
    result = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!frame.isNull()) {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(result.rect()), frame);
    }
    return result;
}

class PreviewMatchesMovie : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
        Storyboard::registerScreen("ShareViewController",
                                   [] { return std::make_shared<ShareViewController>(); });
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        window = std::make_unique<Window>(nav);
        window->show();
        editor = std::make_shared<VideoViewController>();
        editor->btnTag = 1;
        editor->isFirst = true;
        editor->imgArray = {
            quarters(QColor(200, 60, 50), QColor(60, 160, 70), QColor(50, 80, 190), QColor(220, 200, 90)),
            quarters(Qt::white, Qt::black, Qt::gray, Qt::darkCyan)};
        editor->greeting.photos.resize(2);
        nav->pushViewController(editor, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->player && !ProgressHud::isVisible(); }, 120000));
    }
    QAbstractButton* button(const QString& name) const {
        return editor->view()->findChild<QAbstractButton*>(name);
    }

    QTemporaryDir tmp;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Window> window;
    std::shared_ptr<VideoViewController> editor;
};
} // namespace

TEST_F(PreviewMatchesMovie, ThePausedPreviewWithALookAndAFrameIsTheMoviesPicture) {
    // Under the sanitizers the player reports the sought time but keeps showing the picture it drew
    // while playing, so the preview cannot be compared there; the normal build compares it.
    if (sanitizedBuild()) GTEST_SKIP() << "the paused player does not redraw in time under the sanitizers";
    constexpr double seconds = 1.0; // the first photo, held
    const QString lookName = SharedCatalogues::filterLookupArray()[3];
    editor->didSelectItemAtIndexPath(editor->mainCollection, 1); // FRAMES
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("frame0"); }, 10000));
    button("frame0")->click();
    button("frameCloseBtn")->click();
    editor->didSelectItemAtIndexPath(editor->mainCollection, 4); // FILTERS
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("filter3"); }, 10000));
    button("filter3")->click();
    button("filterDoneBtn")->click();
    ASSERT_EQ(editor->greeting.frame, "frame1");
    ASSERT_EQ(editor->greeting.look, lookName);

    editor->vcPlayer->setShowsPlaybackControls(false); // only the picture and the overlay
    editor->player->pause();
    editor->player->seekToTime(MediaTime::fromSeconds(seconds, 600), MediaTime::zero(), MediaTime::zero());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::abs(editor->player->currentTime().seconds() - seconds) < 0.05; }, 5000));
    // The picture at that time is drawn (a busy machine may take a while to draw the first one: the
    // red photo quarter shows through the frame) and the preview no longer changes.
    QTest::qWait(timeBound(500));
    QImage preview;
    const auto pictureDrawn = [](const QImage& now) {
        const QColor inRedQuarter = now.pixelColor(int(now.width() * 0.4), int(now.height() * 0.4));
        return std::max({inRedQuarter.red(), inRedQuarter.green(), inRedQuarter.blue()}) -
                   std::min({inRedQuarter.red(), inRedQuarter.green(), inRedQuarter.blue()}) >
               40;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = editor->containerView->grab().toImage();
            const bool settled = now == preview && pictureDrawn(now);
            preview = now;
            QTest::qWait(timeBound(100));
            return settled;
        },
        timeBound(10000)));
    const QImage plain = movieFrameAt(editor->videoURL, seconds); // the slideshow, undecorated

    editor->doneBtnTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<ShareViewController*>(nav->topViewController()); },
                                120000));
    const QImage movie =
        movieFrameAt(static_cast<ShareViewController*>(nav->topViewController())->videoURL, seconds);
    ASSERT_FALSE(movie.isNull());
    QDir().mkpath("/tmp/wishreel-shots");
    preview.save("/tmp/wishreel-shots/preview-vs-movie-preview.png");
    movie.save("/tmp/wishreel-shots/preview-vs-movie-movie.png");

    const double difference = largestCellDifference(preview, movie);
    EXPECT_LE(difference, tolerance);

    // The comparison tells a wrong look or a missing frame apart.
    const Result<LookupFilter> look = LookupFilter::fromFile(Bundle::urlForResource(lookName, "png").path());
    const Result<LookupFilter> otherLook = LookupFilter::fromFile(
        Bundle::urlForResource(SharedCatalogues::filterLookupArray()[9], "png").path());
    ASSERT_TRUE(look && otherLook);
    const QImage frame = Bundle::imageNamed("frame1");
    EXPECT_LE(largestCellDifference(decorated(plain, &*look, frame), movie), tolerance)
        << "the model of the movie";
    EXPECT_GT(largestCellDifference(decorated(plain, &*otherLook, frame), movie), tolerance)
        << "another look";
    EXPECT_GT(largestCellDifference(decorated(plain, &*look, QImage()), movie), tolerance) << "no frame";
    EXPECT_GT(largestCellDifference(decorated(plain, nullptr, frame), movie), tolerance) << "no look";
}

/*
 * Renders movies with a frame, a theme and stickers through the command line, then compares
 * decoded pixels with the source pictures. solidPoints picks pixels that survive scaling and
 * encoding, and the sticker check maps them to where they must land in the movie. A second test
 * passes unusable decoration options and expects exit code 2, one line of error and no movie.
 */
#include "CliRunner.h"
#include "MediaFixtures.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/AssetImageGenerator.h"

#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

using clitest::runCli;

constexpr int kMovieSide = 1080;
// A sticker's content view is 100 points square in a movie area as wide as the 390-point screen.
constexpr double kStickerSide = 100.0 * kMovieSide / 390.0;

// Points of `image` inside `region` that are opaque and of one colour all around (so that
// scaling and encoding keep their colour), the ones furthest left, right, up and down.
std::vector<QPoint> solidPoints(const QImage& image, const QRect& region) {
    std::vector<QPoint> found;
    // A point counts only if the 9 × 9 patch around it is solid. The loops keep this distance from
    // the region's edges, so a region inside the image never causes a read outside it.
    const int reach = 4;
    for (int y = region.top() + reach; y <= region.bottom() - reach; y += 3)
        for (int x = region.left() + reach; x <= region.right() - reach; x += 3) {
            const QColor centre = image.pixelColor(x, y);
            bool solid = centre.alpha() == 255;
            for (int dy = -reach; solid && dy <= reach; ++dy)
                for (int dx = -reach; solid && dx <= reach; ++dx) {
                    const QColor c = image.pixelColor(x + dx, y + dy);
                    // The loop conditions test solid too, so the first pixel that is see-through
                    // or more than slightly off ends both loops.
                    solid = c.alpha() == 255 && fixtures::near(c, centre, 6);
                }
            if (solid) found.emplace_back(x, y);
        }
    // min_element on an empty vector returns end(), which must not be dereferenced, so callers get
    // an empty list and assert on it.
    if (found.empty()) return found;
    // The comparator decides which end is found: with > the smallest element is the one furthest
    // right or down. A lone solid point comes back four times.
    const auto extreme = [&](auto better) { return *std::min_element(found.begin(), found.end(), better); };
    return {extreme([](QPoint a, QPoint b) { return a.x() < b.x(); }),
            extreme([](QPoint a, QPoint b) { return a.x() > b.x(); }),
            extreme([](QPoint a, QPoint b) { return a.y() < b.y(); }),
            extreme([](QPoint a, QPoint b) { return a.y() > b.y(); })};
}

// The centre is in movie pixels from the top left; positive degrees turn clockwise, since y grows
// downwards.
struct Sticker {
    QString name;
    QPointF centre;
    double degrees;
};

// A frame, a theme and two stickers (one turned) over three photos: the stickers show
// at their places and sizes above the frame, and the frame at the picture's top.
TEST(RenderDecorations, FrameThemeAndStickersReachTheMovie) {
    QTemporaryDir dir;
    QStringList arguments{"render"};
    for (const char* name : {"a.png", "b.png", "c.png"})
        arguments << clitest::writePhoto(dir.filePath(name), QColor(128, 128, 128));
    const QString movie = dir.filePath("decorated.mp4");
    // A sticker is at most 256 pixels on a side, so unturned Bday1 stays within x 172-428 and y
    // 432-688, and Love2 within x 632-888. They don't overlap, and both lie below the top 216 rows
    // where the frame is sampled.
    const std::vector<Sticker> stickers = {{"Bday1", {300, 560}, 0}, {"Love2", {760, 700}, 90}};
    arguments << "--song"
              << "none"
              << "--frame"
              << "3"
              << "--theme"
              << "Snowfall";
    // The first sticker becomes "Bday1@300,560,0": name, centre and turn.
    for (const Sticker& s : stickers)
        arguments << "--sticker"
                  << QString("%1@%2,%3,%4").arg(s.name).arg(s.centre.x()).arg(s.centre.y()).arg(s.degrees);
    arguments << "-o" << movie;
    const auto run = runCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Url url = Url::fileURLWithPath(movie);
    // Three photos of 2 s and two transitions of 1 s make 8 s.
    EXPECT_EQ(fixtures::streamDuration(url, true), MediaTime(8, 1));

    AssetImageGenerator generator(UrlAsset::assetWithURL(url));
    // One time lies in the first photo's hold and one in the last's, so the decorations must be
    // there near both ends of the movie.
    for (double seconds : {0.5, 7.5}) {
        SCOPED_TRACE(seconds);
        const Result<QImage> picture = generator.copyImageAtTime(MediaTime::fromSeconds(seconds, 600));
        ASSERT_TRUE(picture) << picture.error().toStdString();
        ASSERT_EQ(picture->size(), QSize(kMovieSide, kMovieSide));

        const QImage frame = Bundle::imageNamed("frame3").scaled(
            kMovieSide, kMovieSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Only the top fifth, 216 rows, is searched, which keeps the points clear of the stickers.
        const std::vector<QPoint> framePoints = solidPoints(frame, QRect(0, 0, kMovieSide, kMovieSide / 5));
        ASSERT_FALSE(framePoints.empty());
        for (const QPoint p : framePoints)
            EXPECT_TRUE(fixtures::near(picture->pixelColor(p), frame.pixelColor(p), 20))
                << "frame at " << p.x() << "," << p.y();

        for (const Sticker& s : stickers) {
            const QImage original = Bundle::imageNamed(s.name);
            // 100 points are 256.4 pixels, rounded to 256. The aspect ratio is kept, so a sticker
            // that isn't square is shorter on one side.
            const QImage fitted = original.scaled(QSizeF(kStickerSide, kStickerSide).toSize(),
                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const std::vector<QPoint> points = solidPoints(fitted, fitted.rect());
            ASSERT_FALSE(points.empty()) << s.name.toStdString();
            // QTransform applies the last call first: the sticker's middle moves to the origin, is
            // turned there, and then goes to its centre. In another order it would swing around
            // the wrong point.
            QTransform place;
            place.translate(s.centre.x(), s.centre.y());
            place.rotate(s.degrees);
            place.translate(-fitted.width() / 2.0, -fitted.height() / 2.0);
            for (const QPoint p : points) {
                // Adding 0.5 maps the pixel's middle. For a 256 × 256 picture at (760, 700) turned
                // by 90 degrees, pixel (128, 0) becomes (0.5, -127.5), then (127.5, 0.5), and
                // lands at (888, 701) after rounding. The solid patch around the point absorbs the
                // rounding.
                const QPoint at = place.map(QPointF(p) + QPointF(0.5, 0.5)).toPoint();
                EXPECT_TRUE(fixtures::near(picture->pixelColor(at), fitted.pixelColor(p), 24))
                    << s.name.toStdString() << " at " << at.x() << "," << at.y();
            }
        }
    }
}

TEST(RenderDecorations, UnknownDecorationsAreBadInput) {
    QTemporaryDir dir;
    const QString photo = clitest::writePhoto(dir.filePath("a.png"), Qt::red);
    const QString movie = dir.filePath("never.mp4");
    // In turn: frame numbers on both sides of the accepted range, an unknown theme, an unknown
    // sticker, a place without y, and a turn that is not a number.
    for (const QStringList& options :
         {QStringList{"--frame", "0"}, QStringList{"--frame", "34"}, QStringList{"--theme", "Thunder"},
          QStringList{"--sticker", "Nothing@1,1"}, QStringList{"--sticker", "Bday1@1"},
          QStringList{"--sticker", "Bday1@1,2,x"}}) {
        // The photo and output are usable, so a refusal must come from the added options.
        const auto run = runCli(QStringList{"render", photo, "-o", movie} + options);
        EXPECT_EQ(run.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(movie));
    }
    // A wrong sticker name is answered with the names that work.
    const auto unknown = runCli({"render", photo, "-o", movie, "--sticker", "BD1@1,1"});
    EXPECT_TRUE(unknown.err.contains("Bday1-Bday26") && unknown.err.contains("summer1-summer18"))
        << unknown.err.toStdString();
}

} // namespace

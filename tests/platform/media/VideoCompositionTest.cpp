/*
 * Exports edited movies and reads pictures back to prove that the edits reach the file. The first
 * test lays a still and an animated layer over a movie and samples points inside and outside them
 * at three times. The second builds a track from pieces of a source, checks how insertions split
 * and shift them, and compares the exported frames with the expected order. Both rely on the
 * shared movie giving its frames different colours, so that a colour identifies a frame.
 */
#include "MediaFixtures.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/MutableComposition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::near;
using fixtures::pixel;
using fixtures::sharedFixture;

QImage filled(QColor colour) {
    QImage image(8, 8, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

TEST(VideoComposition, LayersLandWhereTheBottomLeftOriginSays) {
    const auto asset = UrlAsset::assetWithURL(sharedFixture("colour.mp4"));
    VideoComposition composition = VideoComposition::videoCompositionWithPropertiesOfAsset(*asset);
    ASSERT_EQ(composition.renderSize, QSizeF(64, 48));
    EXPECT_EQ(composition.frameDuration, MediaTime(1, 30));

    auto parent = Layer::layer(), video = Layer::layer(), still = Layer::layer(), animated = Layer::layer();
    parent->frame = video->frame = QRectF(0, 0, 64, 48);
    // Layer y counts upwards from the bottom: the top edge is at 4 + 12 = 16, which is row 48 - 16
    // = 32 from the top. The animated layer's top edge at 42 gives row 6 in the same way.
    still->frame = QRectF(8, 4, 16, 12); // near the bottom left
    still->contents = filled(Qt::red);
    animated->frame = QRectF(40, 30, 16, 12); // near the top right
    KeyframeAnimation flashing;
    flashing.values = {filled(Qt::green), filled(Qt::yellow)};
    // Key times are fractions of the duration: green holds for the first half second and yellow
    // for the second half.
    flashing.keyTimes = {0.0, 0.5};
    flashing.duration = 1.0;
    // The largest float makes the animation repeat for as long as the movie lasts; the sample at
    // 1.2 s lies in its second round.
    flashing.repeatCount = 3.4028235e38f;
    animated->addAnimation(flashing, "contents");
    // Later sublayers lie on top, so the movie's layer goes in first and the stills cover it.
    parent->addSublayer(video);
    parent->addSublayer(still);
    parent->addSublayer(animated);
    composition.animationTool =
        std::make_shared<AnimationTool>(AnimationTool::postProcessingAsVideoLayer(video, parent));

    QTemporaryDir dir;
    const Url out = Url::fileURLWithPath(dir.filePath("layers.mov"));
    auto session = AssetExportSession::exportSessionWithAsset(asset, ExportPreset::HighestQuality);
    session->setOutputURL(out);
    session->setOutputFileType(FileType::QuickTimeMovie);
    session->setVideoComposition(composition);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();

    AssetImageGenerator generator(UrlAsset::assetWithURL(out));
    struct Case {
        MediaTime time;
        QColor animatedColour;
    };
    // The times are 0.2, 0.7 and 1.2 s, or 0.2, 0.7 and again 0.2 within the one-second round.
    // Pure colours are expected, so the animation has to step from one image to the next without
    // blending.
    for (const Case& c : {Case{MediaTime(6, 30), Qt::green}, Case{MediaTime(21, 30), Qt::yellow},
                          Case{MediaTime(36, 30), Qt::green}}) {
        const Result<QImage> result = generator.copyImageAtTime(c.time);
        ASSERT_TRUE(result) << result.error().toStdString();
        const QImage& picture = *result;
        ASSERT_EQ(picture.size(), QSize(64, 48));
        // Rows counted from the top: the still layer covers y 32…43, the animated one y 6…17.
        EXPECT_TRUE(near(pixel(picture, 16, 38), Qt::red)) << pixel(picture, 16, 38).name().toStdString();
        EXPECT_TRUE(near(pixel(picture, 48, 12), c.animatedColour)) << c.time.toString();
        // The times are written in thirtieths of a second, so the numerator is the frame number.
        const int frame = int(c.time.value());
        // These two points would be covered if the layers were placed from the top: the still
        // would then span rows 4 to 15 and the animated layer rows 30 to 41.
        EXPECT_TRUE(near(pixel(picture, 16, 12), fixtures::colourOfFrame(frame))); // the movie elsewhere
        EXPECT_TRUE(near(pixel(picture, 48, 38), fixtures::colourOfFrame(frame)));
    }
}

TEST(MutableComposition, InsertionsPlaceAndShiftPiecesAndRejectRangesOutsideTheSource) {
    const auto movie = UrlAsset::assetWithURL(sharedFixture("colour.mp4"));
    const auto& source = *movie->tracksWithMediaType(MediaType::Video).front();
    const auto composition = MutableComposition::composition();
    const auto track = composition->addMutableTrack(MediaType::Video);
    // An identifier already in use is refused, even for a track of another media type.
    EXPECT_FALSE(composition->addMutableTrack(MediaType::Audio, track->trackID()));

    ASSERT_TRUE(track->insertTimeRange({MediaTime(0, 1), MediaTime(1, 1)}, source, MediaTime::zero()));
    ASSERT_TRUE(track->insertTimeRange({MediaTime(2, 1), MediaTime(1, 1)}, source, MediaTime(1, 1)));
    // Inserting in the middle splits the first piece and moves the rest on.
    ASSERT_TRUE(track->insertTimeRange({MediaTime(1, 1), MediaTime(1, 2)}, source, MediaTime(1, 2)));
    // One second, one second and a half second make 5/2. The pieces now start at 0, 0.5, 1 and 1.5
    // s and show the source from 0, 1, 0.5 and 2 s; the third is the split-off second half of the
    // first.
    EXPECT_EQ(composition->duration(), MediaTime(5, 2));
    const auto& pieces = track->segments();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].at, MediaTime(1, 2));
    EXPECT_EQ(pieces[1].sourceRange.start, MediaTime(1, 1));
    EXPECT_EQ(pieces[2].at, MediaTime(1, 1));
    EXPECT_EQ(pieces[2].sourceRange.start, MediaTime(1, 2));
    EXPECT_EQ(pieces[3].at, MediaTime(3, 2));

    // This range starts beyond the source's end; those below have a negative start, no length and
    // the wrong media type. They all aim at time zero, so footage inserted in spite of the refusal
    // would push the pieces on and spoil the picture checks at the end.
    const Done outside =
        track->insertTimeRange({MediaTime(4, 1), MediaTime(1, 1)}, source, MediaTime::zero());
    EXPECT_FALSE(outside);
    EXPECT_FALSE(outside.error().isEmpty());
    EXPECT_FALSE(track->insertTimeRange({MediaTime(-1, 1), MediaTime(1, 1)}, source, MediaTime::zero()));
    EXPECT_FALSE(track->insertTimeRange({MediaTime(0, 1), MediaTime(0, 1)}, source, MediaTime::zero()));
    const auto& sound = *movie->tracksWithMediaType(MediaType::Audio).front();
    EXPECT_FALSE(track->insertTimeRange({MediaTime(0, 1), MediaTime(1, 1)}, sound, MediaTime::zero()));

    // The spliced movie shows the source's pictures in the new order.
    QTemporaryDir dir;
    const Url out = Url::fileURLWithPath(dir.filePath("spliced.mp4"));
    auto session = AssetExportSession::exportSessionWithAsset(composition, ExportPreset::HighestQuality);
    session->setOutputURL(out);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();
    AssetImageGenerator generator(UrlAsset::assetWithURL(out));
    // Each time is traced to its source frame at 30 per second: 1 s falls on the piece that starts
    // at source 0.5 s, so frame 15. The last entry, 74/30 s, is 29 frames into the piece from 2 s:
    // 60 + 29 = 89, the clip's final frame.
    for (auto [time, frame] : {std::pair{MediaTime(0, 1), 0},
                               {MediaTime(1, 2), 30},
                               {MediaTime(1, 1), 15},
                               {MediaTime(3, 2), 60},
                               {MediaTime(74, 30), 89}}) {
        const Result<QImage> picture = generator.copyImageAtTime(time);
        ASSERT_TRUE(picture) << picture.error().toStdString();
        EXPECT_TRUE(near(pixel(*picture, 32, 24), fixtures::colourOfFrame(frame))) << time.toString();
    }
}

} // namespace

/*
 * Exports fixture movies and sounds through an export session, then opens the written files again
 * and judges them by duration, frame count, decoded samples, pixel colours and file layout. A
 * session is configured first, run second and asked for its status and error last. Besides
 * trimming, looping, turning and sound conversion, the tests cover refused sources, an output path
 * already in use, cancelling, and two exports running side by side. Output goes to a temporary
 * folder owned by the test fixture.
 */
#include "platform/media/AssetExportSession.h"
#include "MediaFixtures.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/media/MutableComposition.h"
#include "platform/media/SongLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

using fixtures::sharedFixture;

// The folder lives as long as one test, so different tests can reuse an output name such as
// "song.m4a" although an export fails when its output file already exists.
class AssetExportSessionTest : public ::testing::Test {
  protected:
    Url output(const QString& name) const { return Url::fileURLWithPath(dir.filePath(name)); }
    // Hidden files are listed as well, so a partial file left under a dotted name would be
    // noticed.
    QStringList filesInFolder() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The session comes back configured but not started, which leaves the caller room to set a
    // time range, a video composition or the network-use flag before running it.
    static std::shared_ptr<AssetExportSession> movieExport(std::shared_ptr<Asset> asset, const Url& to) {
        auto session =
            AssetExportSession::exportSessionWithAsset(std::move(asset), ExportPreset::HighestQuality);
        EXPECT_TRUE(session);
        session->setOutputURL(to);
        session->setOutputFileType(FileType::MPEG4);
        return session;
    }
    // Opens the movie afresh on each call. By default the picture comes as stored, without the
    // track's turn, so a test can tell turned pixels from a turn that is only noted in the file. A
    // failed read is recorded and gives a null image.
    static QImage frameAt(const Url& movie, MediaTime time, bool upright = false) {
        AssetImageGenerator generator(UrlAsset::assetWithURL(movie));
        generator.appliesPreferredTrackTransform = upright;
        const Result<QImage> picture = generator.copyImageAtTime(time);
        EXPECT_TRUE(picture) << picture.error().toStdString();
        return picture ? *picture : QImage();
    }
    QTemporaryDir dir;
};

TEST_F(AssetExportSessionTest, TimeRangeExportsExactlyThatMuchPictureAndSound) {
    auto session = movieExport(UrlAsset::assetWithURL(sharedFixture("long.mp4")), output("trim.mp4"));
    // A range is a start and a duration, not a start and an end, hence the subtraction: 7.5 s −
    // 2.5 s = 5 s.
    session->setTimeRange({MediaTime(2500, 1000), MediaTime(7500, 1000) - MediaTime(2500, 1000)});
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();
    EXPECT_TRUE(session->error().isEmpty());
    EXPECT_FLOAT_EQ(session->progress(), 1.0f);

    const Url trimmed = output("trim.mp4");
    EXPECT_EQ(fixtures::streamDuration(trimmed, true), MediaTime(5, 1));
    // 5 s at 30 frames a second.
    EXPECT_EQ(fixtures::countVideoFrames(trimmed), 150);
    // 5 s × 48000 = 240000, so decodeAudio gives one value per sampling instant and not one per
    // channel.
    EXPECT_EQ(fixtures::decodeAudio(trimmed).size(), 240000u);
    EXPECT_EQ(UrlAsset::assetWithURL(trimmed)->duration(), MediaTime(5, 1));
    // The first picture is the one the source showed at 2.5 s; the last, at 7.5 s − 1/30.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(frameAt(trimmed, MediaTime::zero()), 32, 24),
                               fixtures::colourOfFrame(75)));
    // Frame 149 of the trimmed movie is its last, and the cut began at source frame 2.5 × 30 = 75,
    // so it shows source frame 75 + 149 = 224.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(frameAt(trimmed, MediaTime(149, 30)), 32, 24),
                               fixtures::colourOfFrame(224)));
}

TEST_F(AssetExportSessionTest, SongLoopedByInsertionsEndsWithTheMovie) {
    const auto movie = UrlAsset::assetWithURL(sharedFixture("silent.mp4"));
    const auto song = UrlAsset::assetWithURL(sharedFixture("tone2s.m4a"));
    const auto composition = MutableComposition::composition();
    const auto video = composition->addMutableTrack(MediaType::Video);
    const auto audio = composition->addMutableTrack(MediaType::Audio);
    const auto& movieTrack = *movie->tracksWithMediaType(MediaType::Video).front();
    const auto& songTrack = *song->tracksWithMediaType(MediaType::Audio).front();
    ASSERT_TRUE(video->insertTimeRange(movieTrack.timeRange(), movieTrack, MediaTime::zero()));
    const auto pieces = SongLayout::loopedPieces(song->duration(), movie->duration());
    ASSERT_EQ(pieces.size(), 3u); // 2 s + 2 s + 1 s under 5 s
    // Each piece takes the song from its beginning and is placed at the piece's own start. With a
    // 2 s song under a 5 s movie they start at 0, 2 and 4 s, and the last one is cut to 1 s.
    for (const MediaTimeRange& piece : pieces)
        ASSERT_TRUE(audio->insertTimeRange({MediaTime::zero(), piece.duration}, songTrack, piece.start));
    // The sound must not make the composition longer than the picture.
    EXPECT_EQ(composition->duration(), MediaTime(5, 1));

    auto session = movieExport(composition, output("merged.m4v"));
    session->setShouldOptimizeForNetworkUse(true);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();
    const Url merged = output("merged.m4v");
    EXPECT_EQ(fixtures::streamDuration(merged, true), MediaTime(5, 1));
    const std::vector<float> sound = fixtures::decodeAudio(merged);
    // This has to stop the test on a mismatch, because the loop below subtracts 4800 from an
    // unsigned size, which would wrap around for a shorter result.
    ASSERT_EQ(sound.size(), 240000u);
    float tail = 0;
    // 4800 samples are 0.1 s at 48 kHz. The loudest one is taken, since single samples of a tone
    // pass through zero.
    for (size_t i = sound.size() - 4800; i < sound.size(); ++i)
        tail = std::max(tail, std::abs(sound[i]));
    EXPECT_GT(tail, 0.3f); // the third repeat still plays in the last 0.1 s
    EXPECT_TRUE(fixtures::indexBeforeMedia(merged));
}

TEST_F(AssetExportSessionTest, ExportsAreWebReadyUnlessTheNetworkUseFlagIsCleared) {
    const Url ready = output("ready.mp4");
    // The flag is left untouched here, so this shows the default; the second export clears it and
    // must end up with the index behind the media.
    auto session = movieExport(UrlAsset::assetWithURL(sharedFixture("colour.mp4")), ready);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed);
    fixtures::expectWebReady(ready, true);

    const Url back = output("back.mp4");
    auto cleared = movieExport(UrlAsset::assetWithURL(sharedFixture("colour.mp4")), back);
    cleared->setShouldOptimizeForNetworkUse(false);
    ASSERT_EQ(fixtures::runExport(*cleared), AssetExportSessionStatus::Completed);
    EXPECT_FALSE(fixtures::indexBeforeMedia(back));
}

TEST_F(AssetExportSessionTest, QuarterTurnMovieThroughAVideoCompositionComesOutUpright) {
    const auto asset = UrlAsset::assetWithURL(sharedFixture("rotated.mp4"));
    const auto& track = *asset->tracksWithMediaType(MediaType::Video).front();
    // The stored picture lies on its side, 64 by 48, and the turn is only a property of the track.
    EXPECT_EQ(track.naturalSize(), QSizeF(64, 48));
    EXPECT_EQ(track.preferredTransform(), fixtures::quarterTurn());

    auto session = movieExport(asset, output("upright.mp4"));
    const VideoComposition composition = VideoComposition::videoCompositionWithPropertiesOfAsset(*asset);
    // Width and height change places because the render size is that of the turned picture.
    EXPECT_EQ(composition.renderSize, QSizeF(48, 64));
    session->setVideoComposition(composition);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();

    const auto upright = UrlAsset::assetWithURL(output("upright.mp4"));
    // The pixels have been turned already, so the written track must carry no turn, or a player
    // would apply it a second time. frameAt() also leaves the track's turn out, so the size and
    // colours below come from the stored pixels.
    EXPECT_TRUE(upright->tracksWithMediaType(MediaType::Video).front()->preferredTransform().isIdentity());
    const QImage picture = frameAt(output("upright.mp4"), MediaTime(1, 2));
    ASSERT_EQ(picture.size(), QSize(48, 64));
    // The three points lie near the top left, the top right and the bottom of the 48 by 64
    // picture. Together they tell the right quarter turn from the opposite one and from a mirrored
    // picture.
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 8, 8), Qt::green));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 40, 8), Qt::red));
    EXPECT_TRUE(fixtures::near(fixtures::pixel(picture, 24, 56), Qt::blue));

    // Without a video composition the turn travels with the file instead.
    auto plain = movieExport(asset, output("plain.mp4"));
    ASSERT_EQ(fixtures::runExport(*plain), AssetExportSessionStatus::Completed);
    EXPECT_EQ(UrlAsset::assetWithURL(output("plain.mp4"))
                  ->tracksWithMediaType(MediaType::Video)
                  .front()
                  ->preferredTransform(),
              fixtures::quarterTurn());
}

TEST_F(AssetExportSessionTest, BrokenOrForeignFilesGiveNoTracksAndNoExport) {
    QFile source(sharedFixture("colour.mp4").path());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray movie = source.readAll();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray text = "This is not a movie at all, just some words.\n";
    // The three files are a real movie cut in half, plain text under a movie name and a file with
    // no bytes; all must be turned down for their content.
    for (const Case& c : {Case{"truncated.mp4", movie.left(movie.size() / 2)},
                          Case{"text.mp4", text.repeated(50)}, Case{"empty.mp4", QByteArray()}}) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing writes out the buffered bytes before the asset opens the file by its path.
        file.close();
        const auto asset = UrlAsset::assetWithURL(Url::fileURLWithPath(file.fileName()));
        // A file that can't be read still yields an asset object. The failure shows as an empty
        // track list plus an error text, and the session factory then returns null.
        EXPECT_TRUE(asset->tracks().empty()) << c.name;
        EXPECT_FALSE(asset->error().isEmpty()) << c.name;
        EXPECT_FALSE(AssetExportSession::exportSessionWithAsset(asset, ExportPreset::HighestQuality))
            << c.name;
    }
    const auto missing = UrlAsset::assetWithURL(output("missing.mp4"));
    EXPECT_TRUE(missing->tracks().empty());
    EXPECT_FALSE(missing->error().isEmpty());
}

TEST_F(AssetExportSessionTest, IndexFirstFileCutInItsMediaIsTruncated) {
    auto session = movieExport(UrlAsset::assetWithURL(sharedFixture("colour.mp4")), output("front.mp4"));
    // The index has to come first for this test: it then survives the cut at the end, and the file
    // still describes media that is no longer there.
    session->setShouldOptimizeForNetworkUse(true);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed);
    QFile file(output("front.mp4").path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Multiplying before dividing keeps the integer result close to two thirds of the size.
    ASSERT_TRUE(file.resize(file.size() * 2 / 3));
    file.close();
    const auto asset = UrlAsset::assetWithURL(output("front.mp4"));
    EXPECT_TRUE(asset->tracks().empty());
    EXPECT_TRUE(asset->error().contains("truncated")) << asset->error().toStdString();
}

TEST_F(AssetExportSessionTest, ExistingOutputFileFailsTheExportAndStaysAsItWas) {
    QFile existing(dir.filePath("taken.mp4"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    auto session = movieExport(UrlAsset::assetWithURL(sharedFixture("colour.mp4")), output("taken.mp4"));
    // The failure comes from the output path alone, as the source is the same fixture that exports
    // well in other tests.
    EXPECT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Failed);
    EXPECT_TRUE(session->error().contains("already exists"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    // Being the only entry shows that the failed export left no partial file next to it.
    EXPECT_EQ(filesInFolder(), QStringList{"taken.mp4"});
}

TEST_F(AssetExportSessionTest, CancelLeavesNoOutput) {
    // Cancelled before it starts, and cancelled once it has made progress.
    auto early = movieExport(UrlAsset::assetWithURL(sharedFixture("long.mp4")), output("early.mp4"));
    // A cancel before the start must be remembered, so that the later run ends as cancelled
    // instead of beginning the work.
    early->cancelExport();
    EXPECT_EQ(fixtures::runExport(*early), AssetExportSessionStatus::Cancelled);

    auto late = movieExport(UrlAsset::assetWithURL(sharedFixture("long.mp4")), output("late.mp4"));
    // No completion callback is needed, as the test follows progress() and then waits on the job.
    late->exportAsynchronously({});
    // qWaitFor keeps the event loop running while it polls. Completion ends the wait as well, so
    // an export that outruns the cancel fails at the status check and not by a timeout.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return late->progress() >= 0.2f || late->status() == AssetExportSessionStatus::Completed; }));
    late->cancelExport();
    // cancelExport() is followed by a wait, so that the status is final and the folder is not
    // listed while the job may still be working in it.
    late->job()->waitForFinished();
    EXPECT_EQ(late->status(), AssetExportSessionStatus::Cancelled);
    EXPECT_FALSE(late->error().isEmpty());
    // Both exports wrote to this folder, so one look covers the early and the late cancel.
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(", ").toStdString();
}

TEST_F(AssetExportSessionTest, AppleM4AWritesTheSoundAloneAndNeedsSound) {
    // The fixture has pictures but no sound, and the factory already answers null, before an
    // output is set or a job started.
    EXPECT_FALSE(AssetExportSession::exportSessionWithAsset(
        UrlAsset::assetWithURL(sharedFixture("silent.mp4")), ExportPreset::AppleM4A));
    auto session = AssetExportSession::exportSessionWithAsset(
        UrlAsset::assetWithURL(sharedFixture("colour.mp4")), ExportPreset::AppleM4A);
    ASSERT_TRUE(session);
    session->setOutputURL(output("song.m4a"));
    session->setOutputFileType(FileType::AppleM4A);
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();
    const auto song = UrlAsset::assetWithURL(output("song.m4a"));
    EXPECT_TRUE(song->tracksWithMediaType(MediaType::Video).empty());
    ASSERT_EQ(song->tracksWithMediaType(MediaType::Audio).size(), 1u);
    // 3 s × 48000: the full sound of a 90 frame movie at 30 frames a second.
    EXPECT_EQ(fixtures::decodeAudio(output("song.m4a")).size(), 144000u);
}

TEST_F(AssetExportSessionTest, TwoExportsRunAtOnce) {
    auto first = movieExport(UrlAsset::assetWithURL(sharedFixture("long.mp4")), output("a.mp4"));
    auto second = movieExport(UrlAsset::assetWithURL(sharedFixture("colour.mp4")), output("b.mp4"));
    // Both are started before either is waited for, so the jobs can overlap. The frame counts, 300
    // and 90, differ, which would reveal outputs that got mixed up.
    first->exportAsynchronously({});
    second->exportAsynchronously({});
    first->job()->waitForFinished();
    second->job()->waitForFinished();
    EXPECT_EQ(first->status(), AssetExportSessionStatus::Completed);
    EXPECT_EQ(second->status(), AssetExportSessionStatus::Completed);
    EXPECT_EQ(fixtures::countVideoFrames(output("a.mp4")), 300);
    EXPECT_EQ(fixtures::countVideoFrames(output("b.mp4")), 90);
}

TEST_F(AssetExportSessionTest, SoundOfAnyFormatBecomesAac48kStereo) {
    // One channel at 44100 Hz differs from the expected output in both rate and channel count, so
    // both conversions are needed.
    const Url wav = fixtures::makeWav(dir.filePath("mono.wav"), 1.5, 44100, 1);
    auto session =
        AssetExportSession::exportSessionWithAsset(UrlAsset::assetWithURL(wav), ExportPreset::AppleM4A);
    ASSERT_TRUE(session);
    // No file type is set here, unlike in the other M4A export, and the export has to complete all
    // the same.
    session->setOutputURL(output("song.m4a"));
    ASSERT_EQ(fixtures::runExport(*session), AssetExportSessionStatus::Completed)
        << session->error().toStdString();

    const fixtures::SoundFormat format = fixtures::soundFormat(output("song.m4a"));
    EXPECT_EQ(format.codec, "aac");
    EXPECT_EQ(format.sampleRate, 48000);
    EXPECT_EQ(format.channels, 2);
    const std::vector<float> sound = fixtures::decodeAudio(output("song.m4a"));
    // 1.5 s × 48000 = 72000, where the source holds 1.5 × 44100 = 66150 samples.
    ASSERT_EQ(sound.size(), 72000u);
    // Still a 440 Hz tone: two sign changes per period.
    int crossings = 0;
    for (size_t i = 1; i < sound.size(); ++i)
        crossings += (sound[i - 1] < 0) != (sound[i] < 0);
    // About 1320 sign changes are expected. Samples relabelled as 48 kHz without resampling would
    // raise the tone to about 479 Hz, or some 1437 changes in 1.5 s, far beyond the tolerance of
    // 20.
    EXPECT_NEAR(crossings, 2 * 440 * 1.5, 20);
}

} // namespace

/*
 * Runs the jobs that strip the sound from a movie, lay a song under it and save a song as M4A, as
 * well as the check that a song can be decoded. Sound is judged on decoded samples, by correlation
 * for what is playing and by root mean square for how loud it is. Pictures are judged by a hash of
 * their compressed packets, which shows whether they were copied or encoded again. The silent copy
 * is made first, because the merge then takes it as its movie.
 */
#include "platform/media/AudioExport.h"
#include "MediaFixtures.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/FFmpeg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Samples per second of what decodeAudio returns; the helpers below use it to turn seconds into
// indexes.
constexpr int rate = 48000;

// Normalised correlation of `seconds` of sound: `a` from `atA`, `b` from `atB` (1 = the same sound).
double correlation(const std::vector<float>& a, double atA, const std::vector<float>& b, double atB,
                   double seconds) {
    // A window that runs past the end of either sound gives 0, the value for unrelated sounds,
    // instead of comparing a shorter stretch.
    const size_t n = size_t(seconds * rate), i = size_t(atA * rate), j = size_t(atB * rate);
    if (i + n > a.size() || j + n > b.size()) return 0;
    double ab = 0, aa = 0, bb = 0;
    for (size_t k = 0; k < n; ++k) {
        ab += double(a[i + k]) * b[j + k];
        aa += double(a[i + k]) * a[i + k];
        bb += double(b[j + k]) * b[j + k];
    }
    // Dividing by both energies takes the level out, so a quieter copy still scores 1; loudness()
    // is there for that. Silence on either side has no energy and gives 0 in place of a division
    // by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// How loud `seconds` of sound from `at` are (root mean square).
double loudness(const std::vector<float>& sound, double at, double seconds) {
    // The stretch must cover at least one sample, since the sum is divided by n; 0.5 s makes
    // 24000.
    const size_t n = size_t(seconds * rate), i = size_t(at * rate);
    if (i + n > sound.size()) return 0;
    double sum = 0;
    for (size_t k = 0; k < n; ++k)
        sum += double(sound[i + k]) * sound[i + k];
    return std::sqrt(sum / double(n));
}

// A hash of every packet of the first video stream, read without the engine.
QByteArray videoPacketsHash(const Url& url) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    if (!input) return {};
    // Without a video stream this is negative and matches no packet, so the hash is that of no
    // data.
    const int stream = av_find_best_stream(input->get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while (av_read_frame(input->get(), packet.get()) >= 0) {
        // Only the compressed bytes go into the hash, not the timestamps. Equal hashes therefore
        // mean pictures copied without encoding, while the timing has to be checked through the
        // stream duration.
        if (packet->stream_index == stream)
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(packet->data), packet->size));
        // Each packet read holds a reference to its data, so it is released before the next read,
        // also when it belongs to another stream.
        av_packet_unref(packet.get());
    }
    return hash.result();
}

// A file that can't be opened counts as having no sound.
bool hasSound(const Url& url) {
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    return input && av_find_best_stream(input->get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

// Starts the job itself and blocks until it ends, so it takes a job that is not yet running. Any
// end other than completion becomes a failure carrying the job's error text.
Done run(MediaJob& job) {
    job.start();
    if (job.waitForFinished() == MediaJob::Status::Completed) return {};
    return failure(job.error());
}

class AudioExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Set before a test asks for an output URL, so that a data folder looked up through this
        // variable lies inside the test's own.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    // A 20 s movie with a 440 Hz tone of its own.
    Url movie20() {
        MovieSpec spec;
        // 600 frames at 30 a second make the 20 s.
        spec.frames = 600;
        return makeMovie(dir.filePath("movie.mp4"), spec);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(AudioExportTest, MergeLaysTheSongFromZeroRepeatedAndCutToTheSample) {
    const Url movie = movie20();
    ASSERT_FALSE(movie.isEmpty());
    // The song is longer than the movie, exactly as long, or shorter. The 7 s song starts at 0, 7
    // and 14 s, and its third round is cut after 6 s.
    struct Case {
        double songSeconds;
        std::vector<double> repeatsAt;
    } cases[] = {{40, {0}}, {20, {0}}, {7, {0, 7, 14}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songSeconds);
        // A sweep: every moment of the song sounds different, so a correlation finds where it plays.
        const Url song =
            makeTone(dir.filePath(QString("song%1.m4a").arg(c.songSeconds)), c.songSeconds, 2000);
        const Url out = Url::fileURLWithPath(dir.filePath(QString("merged%1.m4v").arg(c.songSeconds)));
        auto job = AudioExport::mergeSongIntoMovie(movie, song, out);
        ASSERT_TRUE(run(*job)) << job->error().toStdString();

        EXPECT_EQ(streamDuration(out, false), MediaTime(20, 1))
            << "the sound ends with the movie, to the sample";
        EXPECT_EQ(countVideoFrames(out), 600);
        const std::vector<float> merged = decodeAudio(out), original = decodeAudio(song);
        for (size_t r = 0; r < c.repeatsAt.size(); ++r) {
            const double start = c.repeatsAt[r];
            // A repeat ends where the next begins, and the last one ends with the movie. For the 7
            // s song the last runs from 14 to 20 s, so the windows checked are 14 to 14.5 s and
            // 19.5 to 20 s.
            const double end = r + 1 < c.repeatsAt.size() ? c.repeatsAt[r + 1] : 20.0;
            // The beginning and the very end of each repeat are the song's own from its start;
            // a second later in the song they are not (the check can tell them apart).
            for (const double at : {0.0, end - start - 0.5}) {
                EXPECT_GT(correlation(merged, start + at, original, at, 0.5), 0.9)
                    << "repeat at " << start << " + " << at;
                // The counter-check for the sweep: one second further on, the song must no longer
                // match. A shifted window that would pass the song's end makes correlation()
                // return 0, which is below the limit too.
                EXPECT_LT(correlation(merged, start + at, original, at + 1, 0.5), 0.5);
                // Correlation ignores the level, so this is what would catch a fade-out or a song
                // mixed in at another volume; a tenth of difference is allowed for.
                EXPECT_NEAR(loudness(merged, start + at, 0.5) / loudness(original, at, 0.5), 1.0, 0.1)
                    << "at the song's own level, to the end";
            }
        }
    }
}

TEST_F(AudioExportTest, CopiesThePicturesAsTheyAreAndDropsTheMovieSound) {
    const Url movie = movie20();
    const Url silent = Url::fileURLWithPath(dir.filePath("silent.mp4"));
    auto copy = AudioExport::exportVideoTrackOnly(movie, silent);
    ASSERT_TRUE(run(*copy)) << copy->error().toStdString();
    EXPECT_FALSE(hasSound(silent));
    // The same packets in the same order, so the pictures were passed through and not encoded
    // again.
    EXPECT_EQ(videoPacketsHash(silent), videoPacketsHash(movie));
    EXPECT_EQ(streamDuration(silent, true), streamDuration(movie, true));
    expectWebReady(silent, false);

    const Url song = makeTone(dir.filePath("song.m4a"), 5);
    const Url merged = Url::fileURLWithPath(dir.filePath("merged.m4v"));
    auto merge = AudioExport::mergeSongIntoMovie(silent, song, merged);
    ASSERT_TRUE(run(*merge)) << merge->error().toStdString();
    // The merge worked from the silent copy, yet is compared with the first movie, so this covers
    // both steps in a row.
    EXPECT_EQ(videoPacketsHash(merged), videoPacketsHash(movie));
    expectWebReady(merged, true);

    // A movie meant to be shown turned keeps that turn.
    const Url turned = Url::fileURLWithPath(dir.filePath("turned.mp4"));
    auto turn = AudioExport::exportVideoTrackOnly(sharedFixture("rotated.mp4"), turned);
    ASSERT_TRUE(run(*turn)) << turn->error().toStdString();
    const auto tracks = UrlAsset::assetWithURL(turned)->tracksWithMediaType(MediaType::Video);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks.front()->preferredTransform(), quarterTurn());
}

TEST_F(AudioExportTest, LeftoverFilesAreReplacedAndFailuresLeaveNothing) {
    const Url movie = movie20();
    const Url song = makeTone(dir.filePath("song.m4a"), 3);
    // Files with other content are put at both output paths first. These jobs must replace them,
    // whereas a plain export session fails when its output already exists.
    for (const Url& leftover : {AudioExport::silentCopyURL(), AudioExport::mergedMovieURL()}) {
        QFile file(leftover.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left from an earlier run");
    }
    // The copy has to finish first, since the merge reads the file it writes.
    auto copy = AudioExport::exportVideoTrackOnly(movie, AudioExport::silentCopyURL());
    ASSERT_TRUE(run(*copy)) << copy->error().toStdString();
    auto merge =
        AudioExport::mergeSongIntoMovie(AudioExport::silentCopyURL(), song, AudioExport::mergedMovieURL());
    ASSERT_TRUE(run(*merge)) << merge->error().toStdString();
    EXPECT_EQ(countVideoFrames(AudioExport::silentCopyURL()), 600);
    EXPECT_EQ(countVideoFrames(AudioExport::mergedMovieURL()), 600);
    EXPECT_TRUE(hasSound(AudioExport::mergedMovieURL()));

    // A song that is not sound fails the merge and leaves the last good movie as it was.
    QFile text(dir.filePath("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Only the name says MP3; the content holds no sound, so the merge must fail on what it reads.
    text.write(QByteArray(4000, 'x'));
    text.close();
    // Taken before the failing merge, which aims at the same output path, so that a damaged or
    // replaced movie would show up afterwards.
    const QByteArray before = videoPacketsHash(AudioExport::mergedMovieURL());
    auto failed = AudioExport::mergeSongIntoMovie(
        AudioExport::silentCopyURL(), Url::fileURLWithPath(text.fileName()), AudioExport::mergedMovieURL());
    EXPECT_FALSE(run(*failed));
    EXPECT_EQ(videoPacketsHash(AudioExport::mergedMovieURL()), before);
    // Hidden files are included, so a partial file from the failed merge would appear as a third
    // name. The names are compared as sets, which leaves the order of the listing out of it.
    const QStringList names =
        QDir(QFileInfo(AudioExport::mergedMovieURL().path()).path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>({"FinalVideo.mp4", "fileName.m4v"}));
}

TEST_F(AudioExportTest, TwoSongExportsMakeTwoFiles) {
    const Url song = makeTone(dir.filePath("song.m4a"), 2);
    // Both URLs are requested before either file exists, so they can't differ merely because the
    // first name was already taken on disk.
    const Url first = AudioExport::newSongExportURL(), second = AudioExport::newSongExportURL();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.pathExtension(), "m4a");
    for (const Url& output : {first, second}) {
        auto session = AudioExport::exportAudioToM4A(song, output);
        ASSERT_TRUE(session);
        EXPECT_EQ(runExport(*session), AssetExportSessionStatus::Completed) << session->error().toStdString();
        EXPECT_EQ(soundFormat(output).codec, "aac");
        EXPECT_EQ(streamDuration(output, false), MediaTime(2, 1));
    }
    // The refusal comes as a null session, before anything is started.
    EXPECT_FALSE(AudioExport::exportAudioToM4A(sharedFixture("silent.mp4"), AudioExport::newSongExportURL()))
        << "a file without sound has no exporter";
}

TEST_F(AudioExportTest, SongsThatCannotBeDecodedAreRefused) {
    // The file object is closed when the lambda returns, so the bytes are on disk before the
    // returned URL is used.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Url::fileURLWithPath(file.fileName());
    };
    QFile tone(makeTone(dir.filePath("whole.m4a"), 3).path());
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    const QByteArray whole = tone.readAll();
    // Three formats that decode are accepted. Refused are words under a sound file's name, the
    // first half of a good M4A, a file without bytes, a movie without sound and a path where
    // nothing exists, so neither the suffix nor a readable file is enough.
    const struct {
        Url song;
        bool accepted;
    } cases[] = {
        {Url::fileURLWithPath(tone.fileName()), true},
        {makeWav(dir.filePath("tone.wav"), 1, 44100, 1), true},
        {makeSound(dir.filePath("tone.mp3"), "mp3", "libmp3lame", 2, 1), true},
        {write("text.mp3", QByteArray("These are the words of a song, not its sound.\n").repeated(50)),
         false},
        {write("cut.m4a", whole.left(whole.size() / 2)), false},
        {write("empty.mp3", {}), false},
        {sharedFixture("silent.mp4"), false},
        {Url::fileURLWithPath(dir.filePath("missing.mp3")), false},
    };
    for (const auto& c : cases) {
        const Done checked = AudioExport::checkSong(c.song);
        EXPECT_EQ(bool(checked), c.accepted)
            << c.song.path().toStdString() << ": " << checked.error().toStdString();
        // A refusal has to come with a text that explains it.
        if (!c.accepted) {
            EXPECT_FALSE(checked.error().isEmpty());
        }
    }
}

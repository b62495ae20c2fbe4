/*
 * Runs the beat tracker over synthetic sound whose beat times are known, so each answer can be
 * compared with the truth. Click tracks must come back with the right tempo, beats and bars, while
 * sound without a pulse must yield a message and no beats. Later tests go through an encoded song,
 * through the SongBeats store that remembers tracked files, and through the JSON form of a
 * BeatMap. The SongBeats test depends on its order: it empties the store and notes the counter
 * first, and every later count is a difference from that.
 */
#include "platform/media/BeatTracker.h"
#include "MediaFixtures.h"
#include "platform/media/SongBeats.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace fixtures;

namespace {

constexpr int rate = BeatTracker::sampleRate;

// Speech-like: bursts of voiced noise of uneven lengths with uneven pauses.
std::vector<float> speech(double seconds) {
    std::vector<float> sound(size_t(seconds * rate));
    // The fixed seed makes the same bursts on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> syllable(0.07, 0.35), pause(0.03, 0.5), pitch(100, 180);
    std::normal_distribution<float> noise(0, 0.05f);
    for (double t = 0.2; t < seconds - 0.5;) {
        const double length = syllable(random), hz = pitch(random);
        const size_t from = size_t(t * rate);
        for (size_t i = 0; i < size_t(length * rate) && from + i < sound.size(); ++i) {
            // Half a sine wave over the syllable: loudness starts and ends at zero, so no burst
            // begins with a click that could pass for a beat.
            const double s = double(i) / rate, envelope = std::sin(M_PI * s / length);
            sound[from + i] =
                float(envelope * (0.3 * std::sin(2 * M_PI * hz * s) + 0.15 * std::sin(4 * M_PI * hz * s)) +
                      envelope * noise(random));
        }
        // Starts lie between 0.10 s (0.07 + 0.03) and 0.85 s (0.35 + 0.5) apart, drawn anew each
        // time, so no steady period arises.
        t += length + pause(random);
    }
    return sound;
}

// Needs at least two true beats, since the expected tempo comes from the first gap: 0.5 s gives
// 120. A failed ASSERT leaves only this function; the calling test goes on.
void expectOnTheClicks(const BeatMap& map, const std::vector<double>& beats,
                       const std::vector<double>& bars) {
    ASSERT_TRUE(map.clear) << map.message.toStdString();
    EXPECT_NEAR(map.beatsPerMinute, 60.0 / (beats[1] - beats[0]), 2.0);
    for (const double beat : map.beats)
        EXPECT_LT(nearest(beats, beat), 0.05) << "a beat at " << beat;
    // The reverse direction matters too: a map with a single correct beat would pass the loop
    // above, but not this one.
    for (const double click : beats)
        EXPECT_LT(nearest(map.beats, click), 0.05) << "a click at " << click;
    for (const double bar : map.bars)
        EXPECT_LT(nearest(bars, bar), 0.05) << "a bar at " << bar;
    // One bar may be missing from the map, for example a cut-off one at either end.
    EXPECT_GE(map.bars.size() + 1, bars.size());
}

} // namespace

TEST(BeatTrackerTest, FindsTheBeatsAndBarsOfAClickTrack) {
    for (const double bpm : {96.0, 120.0, 140.0}) {
        SCOPED_TRACE(bpm);
        std::vector<double> beats, bars;
        const std::vector<float> sound = clickTrack(30, bpm, 4, 0.3, &beats, &bars);
        const BeatMap map = BeatTracker::track(sound);
        expectOnTheClicks(map, beats, bars);
        EXPECT_EQ(map.beatsPerBar, 4);
        // The samples carry no rate of their own, so 30 s here also shows that the tracker counts
        // at the rate clickTrack writes. 1,440,000 samples read at 44100 would come out as 32.65
        // s.
        EXPECT_NEAR(map.seconds, 30, 0.01);
    }
}

TEST(BeatTrackerTest, SoundWithoutABeatHasNoClearBeat) {
    // Three ways to have no beat: steady tones without onsets, onsets without a period, and
    // nothing but zeros.
    for (const auto& [name, sound] : {std::pair{"ambient", ambientSound(30)}, std::pair{"speech", speech(30)},
                                      std::pair{"silence", std::vector<float>(30 * rate)}}) {
        SCOPED_TRACE(name);
        const BeatMap map = BeatTracker::track(sound);
        EXPECT_FALSE(map.clear);
        EXPECT_TRUE(map.beats.empty());
        EXPECT_FALSE(map.message.isEmpty());
    }
}

TEST(BeatTrackerTest, ALameSongIsTrackedFromItsFirstSample) {
    QTemporaryDir dir;
    std::vector<double> beats, bars;
    // Forty clicks from 0.25 s to 19.75 s. The gap of 0.5 s is what makes 120 beats a minute
    // below.
    for (double t = 0.25; t < 20; t += 0.5)
        beats.push_back(t);
    const Url song = makeClicks(dir.filePath("clicks.mp3"), "mp3", "libmp3lame", 44100, 2, 20.0, beats);
    const Result<BeatMap> map = BeatTracker::track(song);
    ASSERT_TRUE(map) << map.error().toStdString();
    ASSERT_TRUE(map->clear);
    EXPECT_NEAR(map->beatsPerMinute, 120, 2);
    for (const double beat : map->beats)
        EXPECT_LT(nearest(beats, beat), 0.05) << "a beat at " << beat;
}

TEST(BeatTrackerTest, OwnSongsAreTrackedOncePerFileAndAnsweredOnTheAskingThread) {
    QTemporaryDir dir;
    std::vector<double> beats, bars;
    const Url song = writeWav(dir.filePath("song.wav"), clickTrack(20, 120, 4, 0.5, &beats, &bars));
    SongBeats::forgetAll();
    // The counter is compared by difference, because tests that ran earlier in this process may
    // already have raised it.
    const int before = SongBeats::trackedCount();
    std::optional<Result<BeatMap>> answer;
    const Qt::HANDLE asking = QThread::currentThreadId();
    Qt::HANDLE answeredOn = nullptr;
    auto job = SongBeats::find(song, [&](const Result<BeatMap>& beats) {
        answer = beats;
        answeredOn = QThread::currentThreadId();
    });
    // The wait has to come before the answer is read, as the callback writes to locals of this
    // test.
    EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Completed);
    // Two questions in one: whether the callback came at all, and whether its Result holds a map.
    ASSERT_TRUE(answer && *answer) << (answer ? answer->error().toStdString() : "no answer");
    EXPECT_EQ(answeredOn, asking);
    expectOnTheClicks(**answer, beats, bars);
    EXPECT_EQ(SongBeats::trackedCount(), before + 1);

    // Again: from memory.
    const Result<BeatMap> again = SongBeats::ofFile(song);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, **answer);
    EXPECT_EQ(SongBeats::trackedCount(), before + 1);

    // Another song under the same name is tracked anew.
    std::vector<double> slower, slowerBars;
    // Differs in length as well as tempo: 24 s with beats 0.6 s apart, against 20 s with beats 0.5
    // s apart.
    writeWav(dir.filePath("song.wav"), clickTrack(24, 100, 4, 0.5, &slower, &slowerBars));
    QFile(song.path())
        .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    const Result<BeatMap> changed = SongBeats::ofFile(song);
    ASSERT_TRUE(changed);
    EXPECT_EQ(SongBeats::trackedCount(), before + 2);
    EXPECT_NEAR(changed->beatsPerMinute, 100, 2);

    EXPECT_FALSE(SongBeats::ofFile(Url::fileURLWithPath(dir.filePath("missing.mp3"))));
}

TEST(BeatTrackerTest, BeatMapsReadBackAsWritten) {
    BeatMap map;
    map.clear = true;
    map.beats = {0, 0.5, 1, 1.5, 2};
    map.bars = {0, 2};
    map.beatsPerMinute = 120;
    map.beatsPerBar = 4;
    map.seconds = 2.25;
    const Result<BeatMap> read = BeatMap::fromJson(map.toJson());
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(*read, map);
    // Having no clear beat is a valid answer, so it reads back as a success with clear unset, not
    // as an error.
    const Result<BeatMap> none = BeatMap::fromJson(BeatMap::noClearBeat(10).toJson());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->clear);
    EXPECT_EQ(none->message, BeatMap::noClearBeatMessage());
    // The beat times run backwards here, 1 and then 0.5, and reading must fail.
    EXPECT_FALSE(BeatMap::fromJson("{\"format\": \"wishreel-beats\", \"version\": 1, \"seconds\": 3, "
                                   "\"beats\": [1, 0.5], \"bars\": []}"));
}

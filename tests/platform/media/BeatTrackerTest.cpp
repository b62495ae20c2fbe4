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

// A click track: a click on every beat at `bpm`, the first beat of each bar of `perBar` louder and
// with a low thump, from `start` seconds on.
std::vector<float> clickTrack(double seconds, double bpm, int perBar, double start,
                              std::vector<double>* beats, std::vector<double>* bars) {
    std::vector<float> sound(size_t(seconds * rate));
    const double period = 60.0 / bpm;
    int index = 0;
    for (double t = start; t < seconds - 0.05; t += period, ++index) {
        const bool downbeat = index % perBar == 0;
        beats->push_back(t);
        if (downbeat) bars->push_back(t);
        const size_t from = size_t(std::lround(t * rate));
        for (size_t i = 0; i < size_t(0.03 * rate) && from + i < sound.size(); ++i) {
            const double s = double(i) / rate, fade = std::exp(-s * 150);
            double v = 0.4 * fade * std::sin(2 * M_PI * 2500 * s);
            if (downbeat) v = 1.6 * v + 0.5 * std::exp(-s * 60) * std::sin(2 * M_PI * 70 * s);
            sound[from + i] += float(v);
        }
    }
    return sound;
}

// Slowly swelling chords over soft noise: no beat.
std::vector<float> ambient(double seconds) {
    std::vector<float> sound(size_t(seconds * rate));
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 0.01f);
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (const double hz : {220.0, 277.2, 329.6, 440.0})
            v += 0.08 * (1 + std::sin(2 * M_PI * t / (7.3 + hz / 100))) * std::sin(2 * M_PI * hz * t);
        sound[i] = float(v) + noise(random);
    }
    return sound;
}

// Speech-like: bursts of voiced noise of uneven lengths with uneven pauses.
std::vector<float> speech(double seconds) {
    std::vector<float> sound(size_t(seconds * rate));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> syllable(0.07, 0.35), pause(0.03, 0.5), pitch(100, 180);
    std::normal_distribution<float> noise(0, 0.05f);
    for (double t = 0.2; t < seconds - 0.5;) {
        const double length = syllable(random), hz = pitch(random);
        const size_t from = size_t(t * rate);
        for (size_t i = 0; i < size_t(length * rate) && from + i < sound.size(); ++i) {
            const double s = double(i) / rate, envelope = std::sin(M_PI * s / length);
            sound[from + i] =
                float(envelope * (0.3 * std::sin(2 * M_PI * hz * s) + 0.15 * std::sin(4 * M_PI * hz * s)) +
                      envelope * noise(random));
        }
        t += length + pause(random);
    }
    return sound;
}

// A 16-bit mono WAV file of `sound` at 48 kHz.
Url writeWav(const QString& path, const std::vector<float>& sound) {
    QByteArray data;
    for (const float v : sound) {
        const auto value = qint16(std::clamp(v, -1.0f, 1.0f) * 32767);
        data.append(reinterpret_cast<const char*>(&value), 2);
    }
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const QByteArray wav = "RIFF" + u32(36 + quint32(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(quint32(data.size())) +
                           data;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    return Url::fileURLWithPath(path);
}

// The distance from `t` to the nearest of `times`.
double nearest(const std::vector<double>& times, double t) {
    double best = 1e9;
    for (const double u : times)
        best = std::min(best, std::abs(u - t));
    return best;
}

void expectOnTheClicks(const BeatMap& map, const std::vector<double>& beats,
                       const std::vector<double>& bars) {
    ASSERT_TRUE(map.clear) << map.message.toStdString();
    EXPECT_NEAR(map.beatsPerMinute, 60.0 / (beats[1] - beats[0]), 2.0);
    for (const double beat : map.beats)
        EXPECT_LT(nearest(beats, beat), 0.05) << "a beat at " << beat;
    for (const double click : beats)
        EXPECT_LT(nearest(map.beats, click), 0.05) << "a click at " << click;
    for (const double bar : map.bars)
        EXPECT_LT(nearest(bars, bar), 0.05) << "a bar at " << bar;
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
        EXPECT_NEAR(map.seconds, 30, 0.01);
    }
}

TEST(BeatTrackerTest, SoundWithoutABeatHasNoClearBeat) {
    for (const auto& [name, sound] : {std::pair{"ambient", ambient(30)}, std::pair{"speech", speech(30)},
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
    const int before = SongBeats::trackedCount();
    std::optional<Result<BeatMap>> answer;
    const Qt::HANDLE asking = QThread::currentThreadId();
    Qt::HANDLE answeredOn = nullptr;
    auto job = SongBeats::find(song, [&](const Result<BeatMap>& beats) {
        answer = beats;
        answeredOn = QThread::currentThreadId();
    });
    EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Completed);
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
    const Result<BeatMap> none = BeatMap::fromJson(BeatMap::noClearBeat(10).toJson());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->clear);
    EXPECT_EQ(none->message, BeatMap::noClearBeatMessage());
    EXPECT_FALSE(BeatMap::fromJson("{\"format\": \"wishreel-beats\", \"version\": 1, \"seconds\": 3, "
                                   "\"beats\": [1, 0.5], \"bars\": []}"));
}

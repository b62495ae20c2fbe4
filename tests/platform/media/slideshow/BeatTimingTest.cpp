/*
 * Checks the plan that fits a slideshow's photos and transitions to the beats of a song. Most
 * tests build a regular beat map by hand, ask BeatTiming::plan for fifteen photos and pass the
 * result to one shared set of rules. The last test renders a real movie instead and listens for
 * where the song's clicks fall.
 */
#include "platform/media/slideshow/BeatTiming.h"
#include "MediaFixtures.h"
#include "platform/media/SongBeats.h"

#include "platform/media/slideshow/MovieMaker.h"
#include <QCoreApplication>

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using fixtures::nearest;

constexpr int fps = MovieMaker::framesPerSecond;

// Lays a beat every 60 / bpm seconds from `first` up to the song's end, and starts a bar on every
// perBar-th one. At 120 bpm, 4 to the bar, from 0.25 s, the beats fall on 0.25, 0.75, 1.25 and the
// bars on 0.25, 2.25.
BeatMap steadyBeats(double bpm, int perBar, double seconds, double first = 0) {
    BeatMap map;
    map.clear = true;
    map.beatsPerMinute = bpm;
    map.beatsPerBar = perBar;
    map.seconds = seconds;
    int index = 0;
    for (double t = first; t < seconds; t += 60.0 / bpm, ++index) {
        map.beats.push_back(t);
        if (index % perBar == 0) map.bars.push_back(t);
    }
    return map;
}

// Every transition on a cut line, every hold at least 1.5 s, the movie within one bar of the usual.
void expectCutToTheBeat(const BeatTiming& timing, const BeatMap& map, int photos) {
    const double usual = photos * MovieMaker::photoSeconds + (photos - 1) * MovieMaker::transitionSeconds;
    // Ten times the usual length gives lines well past the movie's end, so the nearest line is not
    // missed because the list stops early.
    const std::vector<double> lines = BeatTiming::cutLines(map, 10 * usual);
    ASSERT_EQ(timing.holdFrames.size(), size_t(photos));
    ASSERT_EQ(timing.transitionFrames.size(), size_t(photos - 1));
    // Transitions start on whole frames while lines fall anywhere, so up to one frame of distance
    // is allowed.
    for (const double start : timing.transitionStarts(fps))
        EXPECT_LE(nearest(lines, start), 1.0 / fps) << "a transition at " << start;
    for (const int64_t hold : timing.holdFrames)
        EXPECT_GE(hold, int64_t(BeatTiming::shortestHoldSeconds * fps));
    for (const int64_t blend : timing.transitionFrames) {
        EXPECT_LE(blend, int64_t(MovieMaker::transitionSeconds * fps));
        EXPECT_GE(blend, int64_t(BeatTiming::shortestTransitionSeconds * fps));
    }
    // Bars above the longest allowed length give way to single beats, and the margin shrinks with
    // them: at 40 bpm with 3 beats, 1.5 s and not 4.5 s.
    const double bar =
        map.barSeconds() > BeatTiming::longestBarSeconds ? 60.0 / map.beatsPerMinute : map.barSeconds();
    EXPECT_LE(std::abs(timing.seconds(fps) - usual), bar + 1e-9);
    EXPECT_LE(nearest(lines, timing.seconds(fps)), 1.0 / fps) << "ends on a line";
}

} // namespace

TEST(BeatTimingTest, FifteenPhotosCutToTheBars) {
    // Bars of 4 beats last from about 2.6 s at 92 bpm down to about 1.4 s at 174, which is shorter
    // than the shortest hold.
    for (const double bpm : {92.0, 120.0, 137.0, 174.0}) {
        SCOPED_TRACE(bpm);
        const BeatMap map = steadyBeats(bpm, 4, 60);
        const auto timing =
            BeatTiming::plan(15, map, MovieMaker::photoSeconds, MovieMaker::transitionSeconds, fps);
        ASSERT_TRUE(timing);
        expectCutToTheBeat(*timing, map, 15);
    }
}

TEST(BeatTimingTest, LongBarsCutOnTheBeatAndShortSongsRepeat) {
    // 3 beats of 1.5 s: bars of 4.5 s, so the beats are the lines.
    const BeatMap slow = steadyBeats(40, 3, 70);
    const auto timing =
        BeatTiming::plan(15, slow, MovieMaker::photoSeconds, MovieMaker::transitionSeconds, fps);
    ASSERT_TRUE(timing);
    expectCutToTheBeat(*timing, slow, 15);
    // A 20 s song under a 44 s movie: its bars repeat with it.
    const BeatMap shortSong = steadyBeats(120, 4, 20.5, 0.25);
    const auto looped =
        BeatTiming::plan(15, shortSong, MovieMaker::photoSeconds, MovieMaker::transitionSeconds, fps);
    ASSERT_TRUE(looped);
    expectCutToTheBeat(*looped, shortSong, 15);
    // Rules out a plan that stops where the 20.5 s song does.
    EXPECT_GT(looped->seconds(fps), 40);
}

TEST(BeatTimingTest, NoClearBeatKeepsTheUsualTiming) {
    EXPECT_FALSE(BeatTiming::plan(5, BeatMap::noClearBeat(30), 2, 1, fps));
}

TEST(BeatTimingTest, TheCatalogueSongsMapsCutFifteenPhotos) {
    // The song maps come with the resource bundle; without the bundle or the map the test is
    // skipped, not failed.
    if (qEnvironmentVariableIsEmpty("WISHREEL_RESOURCES")) GTEST_SKIP() << "no bundle";
    const Result<BeatMap> map = BeatMap::ofCatalogueSong("Ravello Happy Birthday");
    if (!map) GTEST_SKIP() << map.error().toStdString();
    const auto timing =
        BeatTiming::plan(15, *map, MovieMaker::photoSeconds, MovieMaker::transitionSeconds, fps);
    ASSERT_TRUE(timing);
    expectCutToTheBeat(*timing, *map, 15);
}

TEST(BeatTimingTest, ARenderedSlideshowsSongStartsAtItsFirstSample) {
    // The song as a catalogue song reaches the movie: laid by the render under the pictures.
    QTemporaryDir dir;
    // The gaps of 0.5 and 0.75 s differ, so a shifted song cannot line up with all the clicks by
    // chance. All three lie within the two seconds of a one-photo movie.
    const std::vector<double> clicks = {0.0, 0.5, 1.25};
    const Url song =
        fixtures::makeClicks(dir.filePath("clicks.mp3"), "mp3", "libmp3lame", 44100, 2, 3.0, clicks);
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    MovieMaker maker(Url::fileURLWithPath(dir.filePath("movie.mp4")));
    ASSERT_TRUE(maker.createVideo({Image{photo, QImageIOHandler::TransformationNone, photo.size()}}, {}, song,
                                  2.0, 1.0, {}));
    ASSERT_EQ(maker.job()->waitForFinished(), MediaJob::Status::Completed)
        << maker.job()->error().toStdString();
    QCoreApplication::processEvents();
    // MP3 encoding puts extra samples ahead of the sound; a lag of 0 means they do not delay the
    // song in the movie.
    EXPECT_EQ(fixtures::clickLag(fixtures::decodeAudio(maker.outputURL()), {0.0, 0.5, 1.25}), 0);
}

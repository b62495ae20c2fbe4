// Cutting a greeting to the beat: the rendered movie's transitions start on the song's bar lines
// (a catalogue song's map, or the clicks of a song of the user's own), and a song without a clear
// beat keeps the usual timing.
#include "MediaFixtures.h"
#include "greeting/GreetingRender.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/slideshow/BeatTiming.h"
#include "platform/media/transitions/TransitionCatalogue.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Renders short greetings to real movie files, decodes them again and works out from the pictures
// alone where each transition starts. The photos alternate between white and black, so a
// cross-fade shows as a run of changing frames between stretches of equal ones. Those frame
// numbers, divided by the frame rate, are compared with the song's bar lines or with the usual
// timing. The fixture's greeting must have its song, its cutToBeat and its photos set before it is
// rendered, since rendering reads them from there.
constexpr int fps = MovieMaker::framesPerSecond;

Image solid(QColor c) {
    QImage img(96, 96, QImage::Format_RGB32);
    img.fill(c);
    return Image{img, QImageIOHandler::TransformationNone, img.size()};
}

// Black and white by turns.
QList<Image> colouredPhotos(int count) {
    QList<Image> photos;
    for (int i = 0; i < count; ++i)
        photos << solid(i % 2 ? Qt::black : Qt::white);
    return photos;
}

// Samples of a decoded picture (Y, U and V on a 5 × 5 grid).
std::vector<int> samples(const AVFrame* f) {
    std::vector<int> values;
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 5; ++gx) {
            // Takes the middle of each grid cell: at a width of 1080 the columns are 108, 324,
            // 540, 756 and 972. The chroma planes are read at half the position, so the picture
            // must be planar 4:2:0 with 8 bits a sample. Rows are stepped by linesize, which may
            // be larger than the width.
            const int x = (2 * gx + 1) * f->width / 10, y = (2 * gy + 1) * f->height / 10;
            values.push_back(f->data[0][y * f->linesize[0] + x]);
            values.push_back(f->data[1][y / 2 * f->linesize[1] + x / 2]);
            values.push_back(f->data[2][y / 2 * f->linesize[2] + x / 2]);
        }
    return values;
}

// A difference of up to 3 in a sample counts as compression noise. One sample beyond that makes
// the pictures differ.
bool same(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
}

// The frames at which the movie leaves a held photo (each transition's first frame), and its frame count.
std::pair<std::vector<int>, int> transitionsOf(const Url& movie) {
    std::vector<int> starts;
    int count = 0;
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(movie.path());
    EXPECT_TRUE(input);
    // An empty result has no starts and no frames, so the callers' checks on the number of
    // transitions fail too.
    if (!input) return {};
    const int stream = av_find_best_stream(input->get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    Result<ffmpeg::CodecPtr> decoder = ffmpeg::openDecoder((*input)->streams[stream]);
    EXPECT_TRUE(decoder);
    if (!decoder) return {};
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    // A held photo repeats its picture; a cross-fade between black and white changes every frame.
    std::vector<int> previous;
    // Marks that the last frame differed from the one before it, so a run of changes adds one
    // start. If frames 0 to 59 are alike and 60 to 89 each differ from the one before, 60 alone is
    // recorded.
    bool changing = false;
    auto look = [&] {
        // One packet may yield no frame or several, so frames are taken until the decoder has none
        // ready.
        while (avcodec_receive_frame(decoder->get(), frame.get()) == 0) {
            const std::vector<int> s = samples(frame.get());
            const bool changed = !previous.empty() && !same(s, previous);
            if (changed && !changing) starts.push_back(count);
            changing = changed;
            previous = s;
            ++count;
        }
    };
    while (av_read_frame(input->get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            avcodec_send_packet(decoder->get(), packet.get());
            look();
        }
        // Each packet read holds its own reference, whichever stream it came from, and must be
        // released before the next read.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input has ended. It then hands out the frames it
    // was still holding back, without which the count would be short.
    avcodec_send_packet(decoder->get(), nullptr);
    look();
    return {starts, count};
}

class GreetingBeatTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    Greeting greeting;

    // The files named here are not written; the pictures go to the renderer separately, so both
    // counts must agree. Fade is chosen because transitionsOf needs a transition that changes
    // every frame.
    void useColouredPhotos(int count) {
        greeting.transition = *transitions::catalogueIndexOf("Fade");
        greeting.photos.clear();
        for (int i = 0; i < count; ++i)
            greeting.photos.push_back({dir.filePath(QString("%1.png").arg(i)), {}});
    }
    Url render(const QList<Image>& photos, GreetingRender& renderer) {
        EXPECT_TRUE(renderer.start(greeting, photos, {}));
        EXPECT_EQ(renderer.job()->waitForFinished(), MediaJob::Status::Completed)
            << renderer.job()->error().toStdString();
        // Delivers what was queued for this thread while the job ran, before the caller asks the
        // renderer about the result.
        QCoreApplication::processEvents();
        return renderer.outputURL();
    }
};

} // namespace

TEST_F(GreetingBeatTest, FifteenPhotosOnACatalogueSongCutOnItsBarLines) {
    greeting.song = "Ravello Happy Birthday";
    greeting.cutToBeat = true;
    const Result<BeatMap> map = BeatMap::ofCatalogueSong(greeting.song);
    ASSERT_TRUE(map) << map.error().toStdString();
    useColouredPhotos(15);
    GreetingRender renderer(Url::fileURLWithPath(dir.filePath("beat.mp4")));
    const auto [starts, frames] = transitionsOf(render(colouredPhotos(15), renderer));
    EXPECT_FALSE(renderer.keptUsualTiming());
    ASSERT_EQ(starts.size(), 14u) << ::testing::PrintToString(starts);
    const std::vector<double> bars = BeatTiming::cutLines(*map, 120);
    // Frames lie 1/fps apart while a bar line can fall between two of them, so one frame of
    // distance is allowed, plus a little for rounding.
    for (const int start : starts)
        EXPECT_LE(nearest(bars, double(start) / fps), 1.0 / fps + 1e-9) << "a transition at frame " << start;
    // The usual timing is 3 s a photo less 1 s at the end, so 15 photos give 15 × 3 - 1 = 44 s.
    // Cutting to the beat may move that by up to one bar.
    EXPECT_LE(std::abs(double(frames) / fps - 44.0), map->barSeconds());
    EXPECT_DOUBLE_EQ(renderer.movieSeconds(), double(frames) / fps);
}

TEST_F(GreetingBeatTest, AnOwnSongCutsOnItsClicks) {
    std::vector<double> beats, bars;
    const Url song = writeWav(dir.filePath("clicks.wav"), clickTrack(30, 120, 4, 0.0, &beats, &bars));
    greeting.song.clear();
    greeting.songFile = song.path();
    greeting.cutToBeat = true;
    useColouredPhotos(5);
    GreetingRender renderer(Url::fileURLWithPath(dir.filePath("own.mp4")));
    const auto [starts, frames] = transitionsOf(render(colouredPhotos(5), renderer));
    EXPECT_FALSE(renderer.keptUsualTiming());
    ASSERT_EQ(starts.size(), 4u) << ::testing::PrintToString(starts);
    // These beats have to be found in the sound itself, so the tolerance is wider than for a
    // catalogue song.
    for (const int start : starts)
        EXPECT_LE(nearest(bars, double(start) / fps), 0.05) << "a transition at frame " << start;
    EXPECT_LE(std::abs(double(frames) / fps - 14.0), 2.0);
}

TEST_F(GreetingBeatTest, ASongWithoutAClearBeatKeepsTheUsualTiming) {
    greeting.song.clear();
    greeting.songFile = writeWav(dir.filePath("ambient.wav"), ambientSound(12)).path();
    greeting.cutToBeat = true;
    useColouredPhotos(3);
    GreetingRender renderer(Url::fileURLWithPath(dir.filePath("usual.mp4")));
    const auto [starts, frames] = transitionsOf(render(colouredPhotos(3), renderer));
    EXPECT_TRUE(renderer.keptUsualTiming());
    EXPECT_EQ(frames, 8 * fps);
    // Three photos give 3 × 3 - 1 = 8 s, with transitions starting at 2 s and 5 s.
    EXPECT_EQ(starts, (std::vector<int>{2 * fps, 5 * fps}));
}

TEST_F(GreetingBeatTest, BeatsOfCatalogueSongsComeAtOnceAndOfOwnSongsFromAJob) {
    greeting.song = "Ravello Happy Birthday";
    // The optional tells "not answered yet" from an answer that is an error, which is why the
    // checks test both levels. It is declared before the job, so it outlives the callback that
    // refers to it.
    std::optional<Result<BeatMap>> answer;
    EXPECT_EQ(GreetingRender::findBeats(greeting, [&](const Result<BeatMap>& beats) { answer = beats; }),
              nullptr);
    ASSERT_TRUE(answer && *answer);
    EXPECT_TRUE((*answer)->clear);

    // The song's name is still set here, so this also shows that a song file takes precedence over
    // it.
    greeting.songFile = writeWav(dir.filePath("ambient.wav"), ambientSound(12)).path();
    answer.reset();
    const std::unique_ptr<MediaJob> job =
        GreetingRender::findBeats(greeting, [&](const Result<BeatMap>& beats) { answer = beats; });
    ASSERT_TRUE(job);
    EXPECT_FALSE(answer) << "answered on the asking thread when the job ends";
    job->waitForFinished();
    ASSERT_TRUE(answer && *answer);
    // Finding no clear beat is a successful answer with a message, not an error.
    EXPECT_FALSE((*answer)->clear);
    EXPECT_EQ((*answer)->message, BeatMap::noClearBeatMessage());
}

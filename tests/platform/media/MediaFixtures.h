#pragma once
// The one place tests make their media: small movies made at test time with the
// engine's own writer (or FFmpeg's encoders, where a test needs what that writer
// does not offer), WAV files and sounds in other formats, and independent FFmpeg
// readers that count what a file really holds.
#include "platform/foundation/AffineTransform.h"
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Url.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioSource.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <vector>

namespace fixtures {

// A sine tone of `hz` lasting `duration`; with `endHz` its pitch rises (or
// falls) steadily to that frequency, so every moment of it sounds different.
class Tone : public AudioSource {
  public:
    Tone(double hz, const MediaTime& duration, double endHz = 0);
    int read(float* left, float* right, int count) override;

  private:
    double hz_;
    double endHz_;
    int64_t total_;
    int64_t position_ = 0;
};

// The flat colour of frame n of a colour movie: each frame differs from its neighbours.
QColor colourOfFrame(int n);

// The frame rate of a movie unless its MovieSpec says otherwise.
constexpr int framesPerSecond = 30;

struct MovieSpec {
    int frames = 90; // 3 s at 30 fps
    int width = 64;
    int height = 48;
    MediaTime frameDuration{1, framesPerSecond};
    bool tone = true; // 440 Hz under the whole movie
    bool indexAtFront = false;
    AffineTransform displayTransform;
    std::function<QImage(int)> picture; // frame n; default: colourOfFrame(n) everywhere
    // Frames from one keyframe to the next; 0 leaves them to the encoder.
    int keyframeInterval = 0;
};

// A silent 64 × 48 movie at 30 fps with a keyframe every 12 frames, one second
// per colour: the left half shows that second's colour, the right half a grey
// level of 4 × n on frame n (white from frame 64 on), so a picture tells which
// frame it is.
MovieSpec frameCountingMovie(const std::vector<QColor>& colourPerSecond);

// A 16-bit PCM WAV file of a 440 Hz tone.
Url makeWav(const QString& path, double seconds, int sampleRate, int channels);

// A 48 kHz 440 Hz tone in every channel, encoded by FFmpeg's encoder `encoder`
// into a `muxer` file (e.g. "libmp3lame" into "mp3"); fails the test on error.
Url makeSound(const QString& path, const char* muxer, const char* encoder, int channels, double seconds);

// A short click (4 ms of a 3 kHz tone under a Hann window) at each of `clicks` (seconds), silence
// elsewhere; the value at `seconds`, at any sample rate.
double clickSound(double seconds, const std::vector<double>& clicks);
// `seconds` of clickSound at `sampleRate` in every channel, encoded by FFmpeg's `encoder` into a
// `muxer` file (an MP3 with LAME's encoder delay: "mp3", "libmp3lame"); fails the test on error.
Url makeClicks(const QString& path, const char* muxer, const char* encoder, int sampleRate, int channels,
               double seconds, const std::vector<double>& clicks);
// Where the clicks of `sound` (48 kHz) are against where they were made: the lag in samples, within
// ±maxLag, at which the sound matches clickSound best (positive: late).
int clickLag(const std::vector<float>& sound, const std::vector<double>& clicks, int maxLag = 4800);
// The distance from `t` to the nearest of `times` (a large number when there are none).
double nearest(const std::vector<double>& times, double t);

// A click track at 48 kHz: a click on every beat at `bpm` from `start` seconds on, the first beat
// of each bar of `perBar` louder and with a low thump; the beats and bar starts made are returned.
std::vector<float> clickTrack(double seconds, double bpm, int perBar, double start,
                              std::vector<double>* beats, std::vector<double>* bars);
// Slowly swelling chords over soft noise, at 48 kHz: no beat.
std::vector<float> ambientSound(double seconds);
// A 16-bit mono WAV file of `sound` at 48 kHz.
Url writeWav(const QString& path, const std::vector<float>& sound);

// The first sound stream's codec name, sample rate and channel count.
struct SoundFormat {
    QString codec;
    int sampleRate = 0;
    int channels = 0;
};
SoundFormat soundFormat(const Url& url);

// Writes the movie `spec` describes and returns its location; on error fails the
// test and returns an empty location.
Url makeMovie(const QString& path, const MovieSpec& spec = {});
// An M4A holding `seconds` of a 440 Hz tone (sweeping to `endHz` when given).
Url makeTone(const QString& path, double seconds, double endHz = 0);

// What a file really holds, read without the engine.
int countVideoFrames(const Url& url);
// The length a player honours: the first stream of that kind's duration in the container.
MediaTime streamDuration(const Url& url, bool video);
// The decoded sound's left channel, cut at the stream's duration (the encoder's
// padding after it is not part of the sound).
std::vector<float> decodeAudio(const Url& url);

// Fixtures shared by the tests of one run, made on first use in a folder that
// lives as long as the run: "colour.mp4" (3 s, tone), "long.mp4" (10 s, tone),
// "silent.mp4" (5 s, no sound), "rotated.mp4" (quarter turn, see rotatedPicture),
// "tone2s.m4a" (2 s of tone).
Url sharedFixture(const QString& name);
// A folder for one test's outputs, emptied between tests by the caller's QTemporaryDir.
QString sharedFolder();

// The stored picture of "rotated.mp4" (64 × 48): shown upright (48 × 64, a quarter
// turn clockwise) its top-left quarter is green, the rest of its top half red and
// its bottom half blue.
QImage rotatedPicture();
// The preferred transform of "rotated.mp4".
AffineTransform quarterTurn();

// The colour at (x, y) of an image.
QColor pixel(const QImage& image, int x, int y);

// Runs an export and waits for its completion (which must come on another thread).
AssetExportSessionStatus runExport(AssetExportSession& session);

// Whether the file's top-level "moov" box comes before its "mdat" box.
bool indexBeforeMedia(const Url& url);

// What a browser or a phone needs to start playing a movie while it loads: the
// index first, H.264 High at level `maxLevel` (× 10) or below, BT.709 primaries,
// transfer and matrix in limited range, and AAC-LC sound at 48 kHz stereo when
// `withSound`. Fails the test for every property that falls short.
void expectWebReady(const Url& url, bool withSound, int maxLevel = 42);

// True when the two colours differ by at most `tolerance` in every channel.
bool near(QColor a, QColor b, int tolerance = 12);

} // namespace fixtures

// Readable MediaTime in test failures.
void PrintTo(const MediaTime& time, std::ostream* os);

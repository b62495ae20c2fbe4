#pragma once
// Encodes a movie (or an M4A sound file) and writes it under a temporary name
// beside its destination; finish() renames it into place in one step, so a
// reader of an older file at that location keeps a whole file. Anything that
// does not finish (failure, cancel, destruction) leaves no file behind.
//
// Pictures arrive in presentation order at a constant frame rate: as RGBA
// (4 bytes R, G, B, A per pixel, rows top first, any stride; alpha is ignored)
// or as decoded frames. repeatLastFrame() holds a picture without converting it
// again. Sound comes from an AudioSource that the writer reads alongside the
// pictures and cuts at the movie's end to the sample.
//
// Not thread-safe except cancel(), which may be called from any thread.
#include "platform/foundation/AffineTransform.h"
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/media/AudioSource.h"
#include "platform/media/EncoderSettings.h"
#include "platform/media/FileType.h"

#include <QString>
#include <atomic>
#include <memory>

struct AVFrame;

class MovieFileWriter : public Fallible {
  public:
    struct Options {
        Url url;
        FileType fileType = FileType::MPEG4;
        EncoderSettings encoder; // encoder.video false: sound only
        int width = 0;           // picture size in pixels (even numbers)
        int height = 0;
        MediaTime frameDuration{1, 30};   // 1/30 s: 30 frames per second
        AffineTransform displayTransform; // stored for players, e.g. a quarter turn
        bool indexAtFront = true;         // the network-use flag: index (moov) before the media
        bool replaceExisting = true;      // false: an existing file at url fails finish()
        int keyframeInterval = 0;         // frames between keyframes, exactly; 0: the encoder decides
    };

    explicit MovieFileWriter(Options options);
    ~MovieFileWriter();
    MovieFileWriter(const MovieFileWriter&) = delete;
    MovieFileWriter& operator=(const MovieFileWriter&) = delete;

    // Sound for the movie; call before the first picture. Without one the movie is silent.
    void setAudioSource(std::unique_ptr<AudioSource> source);
    // A song laid from time zero, repeated when shorter than movieDuration, cut at
    // movieDuration with a linear fade over the last fadeOutSeconds.
    bool setSong(const Url& song, const MediaTime& movieDuration, double fadeOutSeconds);
    // The sound of stream `streamIndex` of another file, copied as it is stored
    // (not decoded again) and cut at the movie's end; instead of an audio source.
    void copySoundFrom(const Url& file, int streamIndex);

    bool appendFrame(const uint8_t* rgba, int stride);
    // A decoded picture of any size and pixel format; scaled to the movie's size.
    bool appendDecodedFrame(const AVFrame* frame);
    // Shows the last picture for `count` more frames.
    bool repeatLastFrame(int64_t count);

    // Completes the file and renames it into place. A movie's sound is cut (or
    // padded with silence) to the pictures' length; a sound file ends with its source.
    bool finish();
    // Stops the job: the next call fails and nothing is left on disk.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    int64_t frameCount() const { return frameCount_; }
    MediaTime duration() const { return options_.frameDuration * frameCount_; }

  private:
    struct Encoder;
    bool ensureOpen();
    // Reads sound from the source up to `sample` (fewer if it ends first).
    bool pullAudio(int64_t sample);
    // Encodes what the sound buffer holds in whole encoder frames; `all` also sends the rest.
    bool encodeAudio(bool all);
    // Copies the stored sound packets that start before `end`.
    bool copySound(const MediaTime& end);
    bool writeFile();
    // Fails and drops the unfinished file.
    bool abandon(const QString& message);

    Options options_;
    std::unique_ptr<Encoder> encoder_;
    std::unique_ptr<AudioSource> audio_;
    Url soundFile_; // sound copied as stored, from stream soundStream_ of this file
    int soundStream_ = -1;
    int64_t frameCount_ = 0;
    std::atomic<bool> cancelled_ = false;
    bool finished_ = false;
};

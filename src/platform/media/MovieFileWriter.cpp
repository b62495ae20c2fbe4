/*
 * Turns pictures and sound into one container file through FFmpeg. Each writing call first passes
 * ensureOpen(), which on first use builds the Encoder, its streams and the file header from the
 * options and the sound chosen by then. Pictures are encoded to H.264 or copied as packets, and
 * sound is encoded to AAC from an AudioSource or copied as packets. The sound is advanced to the
 * end of each encoded picture, so the two stay interleaved. finish() completes the sound, drains
 * the encoders and hands over to writeFile() for the index and the rename. Failures go through
 * abandon(), which destroys the Encoder and with it the partial file.
 */
#include "platform/media/MovieFileWriter.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Uuid.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/SongLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <vector>

// The FFmpeg side of a writer: the open output file and its encoders.
struct MovieFileWriter::Encoder {
    ffmpeg::OutputPtr output;
    QString temporaryPath;
    ffmpeg::PacketPtr packet;

    ffmpeg::CodecPtr video;
    AVStream* videoStream = nullptr;
    ffmpeg::FramePtr lastPicture; // what repeatLastFrame sends again
    ffmpeg::SwsPtr rgbaScaler;
    std::vector<uint8_t> lastRow;
    // Replaced when a decoded picture arrives with another size or pixel format, unlike
    // rgbaScaler, whose sizes are fixed by the options.
    ffmpeg::SwsPtr frameScaler;
    // Counted in the encoder's time base, where one tick is one frame, so it grows by one for each
    // picture sent, repeats included.
    int64_t nextPts = 0;

    ffmpeg::CodecPtr audio;
    AVStream* audioStream = nullptr;
    // Bridges the varying amounts the source delivers and the fixed frame size the encoder wants.
    ffmpeg::FifoPtr fifo;
    // Both counters run from the start of the movie, per channel: samplesPulled is what has gone
    // into the fifo, samplesEncoded what has come out and so the pts of the next sound frame.
    // Their difference is what the fifo still holds.
    int64_t samplesPulled = 0;
    int64_t samplesEncoded = 0;
    // Until finish() sets it, the huge value keeps encode() from shortening a packet. With an end
    // of 2500 and frames of 1024, the packet at 2048 reaches 3072 and its duration becomes 452; a
    // packet starting past the end gets 0.
    int64_t soundEnd = INT64_MAX; // known once the last sound has been sent

    ffmpeg::InputPtr soundFile; // sound copied as stored
    int soundStream = -1;
    ffmpeg::PacketPtr soundPacket;
    bool soundPending = false; // soundPacket holds a packet read but not yet written

    // Sends one frame (or the end, for null) and writes every packet it yields.
    int encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        int rc = avcodec_send_frame(codec, frame);
        if (rc < 0) return rc;
        // An encoder may hold frames back, so one frame can yield no packet or several. The loop
        // ends with EAGAIN when more input is needed, or with EOF once a null frame has drained
        // the encoder; both count as success.
        while ((rc = avcodec_receive_packet(codec, packet.get())) >= 0) {
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0)
                packet->duration = 1; // one frame: gives the last picture its full length
            // The encoder rounds the last sound packet; the file must end on the last sample.
            if (codec->codec_type == AVMEDIA_TYPE_AUDIO && packet->pts + codec->frame_size >= soundEnd)
                packet->duration = std::max<int64_t>(0, soundEnd - packet->pts);
            // The muxer may have chosen another stream time base when the header was written, so
            // the encoder's ticks are converted here and not assumed to match.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // can be filled again in the next round, even after an error.
            rc = av_interleaved_write_frame(output.get(), packet.get());
            if (rc < 0) return rc;
        }
        return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
    }

    // Serves both failure and success: writeFile() clears temporaryPath after the rename, so a
    // path still set here means an unfinished file.
    ~Encoder() {
        output.reset(); // closes the file before it goes
        if (!temporaryPath.isEmpty()) QFile::remove(temporaryPath);
    }
};

namespace {

// Stays in the destination's folder so that the final rename does not cross file systems. The Uuid
// keeps two writers with the same destination apart: movie.mp4 becomes ".movie.mp4.", the Uuid and
// ".part".
QString temporaryPathFor(const Url& url) {
    const QFileInfo info(url.path());
    return info.absolutePath() + "/." + info.fileName() + "." + Uuid::string() + ".part";
}

// Attaches the transform as the 3 × 3 matrix players read, row by row. It must run before the
// header is written. The stream owns the allocated block, so nothing is freed here.
bool storeDisplayMatrix(AVStream* stream, const AffineTransform& t) {
    auto* m = reinterpret_cast<int32_t*>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    if (!m) return false;
    // The first two columns are 16.16 fixed point and the last is 2.30, hence 1 << 30 for 1.0. A
    // quarter turn with b = 1 and c = -1 stores 65536 and -65536, and a shift of 1080 pixels
    // stores 70778880.
    auto fixed = [](double v) { return int32_t(std::lround(v * 65536.0)); };
    const int32_t values[9] = {fixed(t.a), fixed(t.b),  0,           fixed(t.c), fixed(t.d),
                               0,          fixed(t.tx), fixed(t.ty), 1 << 30};
    std::copy(std::begin(values), std::end(values), m);
    return true;
}

// A context for `codec`, which is null when FFmpeg lacks the encoder.
Result<ffmpeg::CodecPtr> allocateEncoder(const AVCodec* codec, const QString& name) {
    if (!codec) return failure("No " + name + " encoder");
    ffmpeg::CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) return failure("Out of memory for the " + name + " encoder");
    return context;
}

// Gives back an opened encoder. Opening comes last because libx264 reads the fields and options at
// that moment.
Result<ffmpeg::CodecPtr> openVideoEncoder(const MovieFileWriter::Options& options, bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    Result<ffmpeg::CodecPtr> encoder = allocateEncoder(codec, "H.264");
    if (!encoder) return encoder;
    AVCodecContext* v = encoder->get();
    v->width = options.width;
    v->height = options.height;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame: a duration of 20/600 s reduces to 1/30. This is what lets nextPts
    // count frames and lets encode() use a duration of 1 for a picture.
    av_reduce(&v->time_base.num, &v->time_base.den, options.frameDuration.value(),
              options.frameDuration.timescale(), INT32_MAX);
    v->framerate = av_inv_q(v->time_base);
    // Fully tagged, so that no player has to guess the colours.
    v->color_range = AVCOL_RANGE_MPEG;
    v->color_primaries = AVCOL_PRI_BT709;
    v->color_trc = AVCOL_TRC_BT709;
    v->colorspace = AVCOL_SPC_BT709;
    v->rc_max_rate = options.encoder.maxVideoBitRate;
    v->rc_buffer_size = options.encoder.videoBufferSize;
    // Containers such as MP4 keep the codec's parameter sets in the header, so the encoder must
    // put them in its extradata and not in the packets.
    if (globalHeader) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const EncoderSettings& settings = options.encoder;
    ffmpeg::Dictionary x264Options;
    if (x264Options.set("preset", settings.x264Preset) < 0 ||
        x264Options.set("profile", settings.profile) < 0)
        return failure("Out of memory for the H.264 encoder");
    // A positive average bit rate selects two-pass encoding: pass 1 writes the statistics file,
    // and any other pass number reads it. Otherwise crf sets a constant quality. The rate cap and
    // buffer size above are set in both cases.
    if (settings.averageVideoBitRate > 0) {
        v->bit_rate = settings.averageVideoBitRate;
        v->flags |= settings.pass == 1 ? AV_CODEC_FLAG_PASS1 : AV_CODEC_FLAG_PASS2;
        if (x264Options.set("stats", settings.passStatistics.c_str()) < 0)
            return failure("Out of memory for the H.264 encoder");
    } else if (x264Options.set("crf", settings.crf) < 0) {
        return failure("Out of memory for the H.264 encoder");
    }
    if (options.keyframeInterval > 0) {
        // Keyframes at exactly this interval, none added at scene cuts.
        v->gop_size = v->keyint_min = options.keyframeInterval;
        if (x264Options.set("sc_threshold", int64_t{0}) < 0)
            return failure("Out of memory for the H.264 encoder");
    }
    const int rc = avcodec_open2(v, codec, x264Options.address());
    if (rc < 0) return failure(ffmpeg::errorText("Cannot start the H.264 encoder", rc));
    return encoder;
}

// The planar stereo float format matches the fifo and the two planes pullAudio() writes, so no
// sample conversion is needed. With a time base of one sample, sound timestamps are plain sample
// counts.
Result<ffmpeg::CodecPtr> openAudioEncoder(const EncoderSettings& settings, bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    Result<ffmpeg::CodecPtr> encoder = allocateEncoder(codec, "AAC");
    if (!encoder) return encoder;
    AVCodecContext* a = encoder->get();
    a->profile = FF_PROFILE_AAC_LOW;
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->sample_rate = settings.audioSampleRate;
    a->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    a->bit_rate = settings.audioBitRate;
    a->time_base = {1, settings.audioSampleRate};
    if (globalHeader) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int rc = avcodec_open2(a, codec, nullptr);
    if (rc < 0) return failure(ffmpeg::errorText("Cannot start the AAC encoder", rc));
    return encoder;
}

// A stream of the file that carries what `codec` encodes.
Result<AVStream*> addStream(AVFormatContext* output, const AVCodecContext* codec) {
    // The codec must already be open, since opening fills in the extradata that is copied into the
    // stream's parameters.
    AVStream* stream = avformat_new_stream(output, nullptr);
    if (!stream) return failure("Out of memory for a stream of the movie");
    const int rc = avcodec_parameters_from_context(stream->codecpar, codec);
    if (rc < 0) return failure(ffmpeg::errorText("Cannot describe a stream of the movie", rc));
    stream->time_base = codec->time_base;
    return stream;
}

} // namespace

MovieFileWriter::MovieFileWriter(Options options) : options_(std::move(options)) {}

MovieFileWriter::~MovieFileWriter() = default;

// Destroys the Encoder, so a reference to it held by the caller is dangling afterwards; callers
// return the result at once.
bool MovieFileWriter::abandon(const QString& message) {
    encoder_.reset(); // closes and removes the temporary file
    return fail(message);
}

void MovieFileWriter::setAudioSource(std::unique_ptr<AudioSource> source) {
    audio_ = std::move(source);
}

bool MovieFileWriter::setSong(const Url& song, const MediaTime& movieDuration, double fadeOutSeconds) {
    Result<std::unique_ptr<AudioSource>> source =
        SongLayout::makeSongSource(song, movieDuration, fadeOutSeconds);
    if (!source) return abandon(source.error());
    audio_ = std::move(source).value();
    return true;
}

void MovieFileWriter::copySoundFrom(const Url& file, int streamIndex) {
    soundFile_ = file;
    soundStream_ = streamIndex;
}

// Gate for every call that writes. The Encoder is built in a local variable and moved into
// encoder_ after the header is written, so a non-null encoder_ means a file ready for packets, and
// an early return lets the local one clean up after itself.
bool MovieFileWriter::ensureOpen() {
    if (cancelled_) return abandon("Cancelled");
    if (!error().isEmpty()) return false;
    if (finished_) return abandon("The file is already written");
    if (encoder_) return true;
    ffmpeg::quietLogs();
    const EncoderSettings& settings = options_.encoder;
    const QFileInfo destination(options_.url.path());
    if (options_.url.isEmpty() || !destination.absoluteDir().exists())
        return abandon(Paths::missingFolderReason(options_.url.path()));
    if (!options_.replaceExisting && destination.exists())
        return abandon("A file already exists at " + options_.url.path());
    // Encoded 4:2:0 pictures have one colour sample per 2 × 2 block, so both sides must be even
    // and at least 2. Copied pictures keep their stored size and skip the test.
    if (settings.video && !options_.copiedVideo &&
        (options_.width < 2 || options_.height < 2 || options_.width % 2 || options_.height % 2))
        return abandon(
            QStringLiteral("Unsupported movie size %1×%2").arg(options_.width).arg(options_.height));

    auto encoder = std::make_unique<Encoder>();
    encoder->temporaryPath = temporaryPathFor(options_.url);
    const QByteArray path = encoder->temporaryPath.toUtf8();
    AVFormatContext* output = nullptr;
    int rc = avformat_alloc_output_context2(&output, nullptr, muxerName(options_.fileType), path.constData());
    if (rc < 0) return abandon(ffmpeg::errorText("Cannot create the movie", rc));
    // Ownership passes to the Encoder here, before the next possible failure; the raw pointer
    // stays valid as a shorthand.
    encoder->output.reset(output);
    encoder->packet = ffmpeg::makePacket();
    if (!encoder->packet) return abandon("Out of memory for the movie");
    const bool globalHeader = output->oformat->flags & AVFMT_GLOBALHEADER;

    if (const AVStream* source = options_.copiedVideo) {
        AVStream* stream = avformat_new_stream(output, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, source->codecpar) < 0)
            return abandon("Out of memory for a stream of the movie");
        stream->codecpar->codec_tag = 0; // the container chooses its own tag
        // Only a proposal to the muxer, which may settle on another when the header is written.
        // appendVideoPacket() therefore converts between the two time bases.
        stream->time_base = source->time_base;
        encoder->videoStream = stream;
        if (!options_.displayTransform.isIdentity() && !storeDisplayMatrix(stream, options_.displayTransform))
            return abandon("Out of memory for the movie's orientation");
    } else if (settings.video) {
        Result<ffmpeg::CodecPtr> video = openVideoEncoder(options_, globalHeader);
        if (!video) return abandon(video.error());
        encoder->video = std::move(video).value();
        const Result<AVStream*> stream = addStream(output, encoder->video.get());
        if (!stream) return abandon(stream.error());
        encoder->videoStream = *stream;
        if (!options_.displayTransform.isIdentity() &&
            !storeDisplayMatrix(*stream, options_.displayTransform))
            return abandon("Out of memory for the movie's orientation");
    }

    if (audio_) {
        Result<ffmpeg::CodecPtr> audio = openAudioEncoder(settings, globalHeader);
        if (!audio) return abandon(audio.error());
        encoder->audio = std::move(audio).value();
        const Result<AVStream*> stream = addStream(output, encoder->audio.get());
        if (!stream) return abandon(stream.error());
        encoder->audioStream = *stream;
        // The capacity of 8192 samples is a starting size; the fifo grows when a write needs more
        // room.
        encoder->fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 8192));
        if (!encoder->fifo) return abandon("Out of memory for the sound");
    }
    // An audio source takes precedence: when both are set, the sound to be copied is not opened.
    if (!soundFile_.isEmpty() && !audio_) {
        Result<ffmpeg::StreamInput> sound =
            ffmpeg::openStreamInput(soundFile_.path(), AVMEDIA_TYPE_AUDIO, soundStream_);
        if (!sound) return abandon(sound.error());
        encoder->soundFile = std::move(sound.value().input);
        encoder->soundStream = sound->stream;
        encoder->soundPacket = ffmpeg::makePacket();
        AVStream* stream = avformat_new_stream(output, nullptr);
        if (!encoder->soundPacket || !stream) return abandon("Out of memory for the sound");
        const AVStream* source = encoder->soundFile->streams[encoder->soundStream];
        rc = avcodec_parameters_copy(stream->codecpar, source->codecpar);
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot copy the sound", rc));
        stream->codecpar->codec_tag = 0;
        stream->time_base = source->time_base;
        encoder->audioStream = stream;
    }
    if (!encoder->videoStream && !encoder->audio && !encoder->soundFile)
        return abandon("Nothing to write: no picture and no sound");

    // Creates the file on disk only now, after the encoders and streams have been set up, so a
    // refused option or a missing encoder touches nothing.
    rc = avio_open(&output->pb, path.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) return abandon(ffmpeg::errorText("Cannot write " + options_.url.path(), rc));
    ffmpeg::Dictionary muxerOptions;
    // The edit lists are counted in the movie's time scale: a fine one keeps the sound's length to the
    // sample.
    if (muxerOptions.set("movie_timescale", settings.audioSampleRate) < 0 ||
        (options_.indexAtFront && muxerOptions.set("movflags", "+faststart") < 0))
        return abandon("Out of memory for the movie");
    // Fixes the set of streams and may change their time bases. With faststart the index is moved
    // ahead of the media when the trailer is written, which takes a second pass over the file.
    rc = avformat_write_header(output, muxerOptions.address());
    if (rc < 0) return abandon(ffmpeg::errorText("Cannot write " + options_.url.path(), rc));
    encoder_ = std::move(encoder);
    return true;
}

bool MovieFileWriter::appendFrame(const uint8_t* rgba, int stride) {
    if (!ensureOpen()) return false;
    // Rows may be padded but not shorter than four bytes per pixel; this also refuses a negative
    // stride.
    if (!rgba || stride < options_.width * 4) return abandon("No picture to write");
    Encoder& e = *encoder_;
    if (!e.video) return abandon("This file holds no pictures");
    const int w = options_.width, h = options_.height;
    if (!e.rgbaScaler) {
        e.rgbaScaler.reset(sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                          nullptr, nullptr, nullptr));
        if (!e.rgbaScaler) return abandon("Cannot convert the picture");
        // Takes the matrix from the encoder's own colour tag, so that the converted pixels and the
        // tag agree.
        ffmpeg::setYuvMatrix(e.rgbaScaler.get(), e.video->colorspace, h, true);
    }
    // A new frame for each picture, because the encoder may still hold references to the buffers
    // of earlier ones.
    ffmpeg::FramePtr picture = ffmpeg::makeFrame();
    if (!picture) return abandon("Out of memory");
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = w;
    picture->height = h;
    if (av_frame_get_buffer(picture.get(), 0) < 0) return abandon("Out of memory");
    // libswscale's vector code reads a little past the end of a row: the caller's
    // last row goes through a padded copy so nothing is read beyond its buffer.
    e.lastRow.resize(size_t(w) * 4 + AV_INPUT_BUFFER_PADDING_SIZE);
    // Copies just the visible bytes, as the caller's last row need not be padded out to the
    // stride. The ptrdiff_t keeps the offset from overflowing an int on large pictures.
    std::copy_n(rgba + ptrdiff_t(stride) * (h - 1), size_t(w) * 4, e.lastRow.begin());
    const int sourceStride[1] = {stride};
    const uint8_t* body[1] = {rgba};
    // The picture goes in as two consecutive slices, top first: at height 1080, rows 0 to 1078
    // from the caller's buffer, then row 1079 from the copy. Each slice pointer addresses the
    // first row of its slice.
    sws_scale(e.rgbaScaler.get(), body, sourceStride, 0, h - 1, picture->data, picture->linesize);
    const uint8_t* last[1] = {e.lastRow.data()};
    sws_scale(e.rgbaScaler.get(), last, sourceStride, h - 1, 1, picture->data, picture->linesize);
    e.lastPicture = std::move(picture);
    // New and held pictures share one path from here, so timestamps, the frame count and the sound
    // advance in one place.
    return repeatLastFrame(1);
}

bool MovieFileWriter::appendDecodedFrame(const AVFrame* frame) {
    if (!ensureOpen()) return false;
    Encoder& e = *encoder_;
    if (!e.video) return abandon("This file holds no pictures");
    ffmpeg::FramePtr picture = ffmpeg::makeFrame();
    if (!picture) return abandon("Out of memory");
    if (frame->format == AV_PIX_FMT_YUV420P && frame->width == options_.width &&
        frame->height == options_.height) {
        // The decoder's picture as it is: no copy.
        if (av_frame_ref(picture.get(), frame) < 0) return abandon("Out of memory");
    } else {
        // sws_getCachedContext() returns the old context if it still fits, or frees it and makes
        // another. The pointer is released first so that the old context is not freed twice.
        e.frameScaler.reset(sws_getCachedContext(
            e.frameScaler.release(), frame->width, frame->height, AVPixelFormat(frame->format),
            options_.width, options_.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!e.frameScaler) return abandon("Cannot scale the picture");
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = options_.width;
        picture->height = options_.height;
        if (av_frame_get_buffer(picture.get(), 0) < 0) return abandon("Out of memory");
        sws_scale(e.frameScaler.get(), frame->data, frame->linesize, 0, frame->height, picture->data,
                  picture->linesize);
    }
    // The decoder leaves its own I, P or B type on the frame, and libx264 would take that as an
    // order for this picture. Clearing it leaves the choice to the encoder. The pixels may be
    // shared with the caller's frame, but this field is not.
    picture->pict_type = AV_PICTURE_TYPE_NONE;
    e.lastPicture = std::move(picture);
    return repeatLastFrame(1);
}

// Sends lastPicture `count` times; a count of zero succeeds without writing, provided there is a
// picture.
bool MovieFileWriter::repeatLastFrame(int64_t count) {
    if (!ensureOpen()) return false;
    Encoder& e = *encoder_;
    if (!e.lastPicture) return abandon("No picture to repeat");
    for (int64_t i = 0; i < count; ++i) {
        if (cancelled_) return abandon("Cancelled");
        // The encoder takes its own reference with the pts of that moment, so changing the pts for
        // the next round does not disturb frames it still holds.
        e.lastPicture->pts = e.nextPts++;
        const int rc = e.encode(e.video.get(), e.videoStream, e.lastPicture.get());
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot encode the movie", rc));
        // Counted before the sound is pulled, so that picturesEndSample() includes this picture.
        // At 30 frames per second and 48000 Hz the first picture asks for 1600 samples: one frame
        // of 1024 is encoded and 576 wait in the fifo.
        ++frameCount_;
        // Keep the sound level with the pictures so the file interleaves well.
        if (e.audio && (!pullAudio(picturesEndSample()) || !encodeAudio(false))) return false;
        if (e.soundFile && !copySound(duration())) return false;
    }
    return true;
}

// Takes the packet's contents: its times are rewritten and it is blank after the write. Packets
// come in decoding order.
bool MovieFileWriter::appendVideoPacket(AVPacket* packet) {
    if (!ensureOpen()) return false;
    Encoder& e = *encoder_;
    if (!options_.copiedVideo) return abandon("This movie's pictures are encoded, not copied");
    if (cancelled_) return abandon("Cancelled");
    if (packet->pts == AV_NOPTS_VALUE) return abandon("A picture of the movie has no time");
    // With reordered pictures the last packet need not be the last shown, hence the maximum. Times
    // 0, 3, 1, 2 with duration 1 move the end to 4 at the second packet and leave it there. It
    // must be taken before the rescale, as copiedEnd_ is counted in the source's time base.
    copiedEnd_ = std::max(copiedEnd_, packet->pts + std::max<int64_t>(packet->duration, 0));
    av_packet_rescale_ts(packet, options_.copiedVideo->time_base, e.videoStream->time_base);
    packet->stream_index = e.videoStream->index;
    // The byte position belonged to the source file and means nothing in this one.
    packet->pos = -1;
    const int rc = av_interleaved_write_frame(e.output.get(), packet);
    if (rc < 0) return abandon(ffmpeg::errorText("Cannot write the movie", rc));
    ++frameCount_;
    return !e.audio || (pullAudio(picturesEndSample()) && encodeAudio(false));
}

// Computed from the total each time, so rounding does not add up. At 1001/30000 s per frame and
// 48000 Hz, one frame ends at sample 1602 (from 1601.6) and five end at 8008, not at 5 × 1602 =
// 8010.
int64_t MovieFileWriter::picturesEndSample() const {
    const int rate = options_.encoder.audioSampleRate;
    if (options_.copiedVideo) return av_rescale_q(copiedEnd_, options_.copiedVideo->time_base, {1, rate});
    return av_rescale(frameCount_ * options_.frameDuration.value(), rate, options_.frameDuration.timescale());
}

MediaTime MovieFileWriter::duration() const {
    if (options_.copiedVideo)
        return MediaTime(copiedEnd_ * options_.copiedVideo->time_base.num,
                         options_.copiedVideo->time_base.den);
    return options_.frameDuration * frameCount_;
}

// `sample` is a position from the movie's start, not an amount. Going from 0 to 10000 takes reads
// of 4096, 4096 and 1808. A source that ends early is no failure: samplesPulled then stays below
// `sample`, which finish() uses to size the silence.
bool MovieFileWriter::pullAudio(int64_t sample) {
    Encoder& e = *encoder_;
    std::vector<float> left(4096), right(4096);
    while (e.samplesPulled < sample) {
        if (cancelled_) return abandon("Cancelled");
        const int want = int(std::min<int64_t>(4096, sample - e.samplesPulled));
        const int got = audio_->read(left.data(), right.data(), want);
        if (got <= 0) {
            if (!audio_->error().isEmpty()) return abandon(audio_->error());
            break;
        }
        void* planes[2] = {left.data(), right.data()};
        if (av_audio_fifo_write(e.fifo.get(), planes, got) < got)
            return abandon("Out of memory for the sound");
        e.samplesPulled += got;
    }
    return true;
}

bool MovieFileWriter::encodeAudio(bool all) {
    Encoder& e = *encoder_;
    AVCodecContext* codec = e.audio.get();
    // A frame size of 0 means the encoder accepts any length; 1024 is then used.
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    while (av_audio_fifo_size(e.fifo.get()) >= frameSize || (all && av_audio_fifo_size(e.fifo.get()) > 0)) {
        ffmpeg::FramePtr frame = ffmpeg::makeFrame();
        if (!frame) return abandon("Out of memory");
        // Shorter than a full frame just for the remainder sent with `all`. That must be the end
        // of the sound, since an encoder with a fixed frame size accepts a short frame only as its
        // last.
        frame->nb_samples = std::min(frameSize, av_audio_fifo_size(e.fifo.get()));
        frame->format = codec->sample_fmt;
        frame->sample_rate = codec->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return abandon("Out of memory");
        av_audio_fifo_read(e.fifo.get(), reinterpret_cast<void**>(frame->data), frame->nb_samples);
        frame->pts = e.samplesEncoded;
        e.samplesEncoded += frame->nb_samples;
        const int rc = e.encode(codec, e.audioStream, frame.get());
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot encode the sound", rc));
    }
    return true;
}

bool MovieFileWriter::copySound(const MediaTime& end) {
    Encoder& e = *encoder_;
    AVPacket* packet = e.soundPacket.get();
    const AVStream* source = e.soundFile->streams[e.soundStream];
    while (true) {
        // A packet that starts too late for this call stays in soundPacket, and the next call with
        // a later end begins with it. Reading on without this flag would lose it.
        if (!e.soundPending) {
            if (av_read_frame(e.soundFile.get(), packet) < 0) return true; // the sound has ended
            if (packet->stream_index != e.soundStream) {
                av_packet_unref(packet);
                continue;
            }
            e.soundPending = true;
        }
        const int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        // Compares across the two time bases without converting either, so rounding cannot move a
        // packet over the boundary. A packet that starts before the end is copied whole.
        if (av_compare_ts(start, source->time_base, end.value(), AVRational{1, end.timescale()}) >= 0)
            return true;
        av_packet_rescale_ts(packet, source->time_base, e.audioStream->time_base);
        packet->stream_index = e.audioStream->index;
        packet->pos = -1;
        // Cleared before the write, which empties the packet whether or not it succeeds.
        e.soundPending = false;
        const int rc = av_interleaved_write_frame(e.output.get(), packet);
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot copy the sound", rc));
    }
}

bool MovieFileWriter::finish() {
    // For a file with sound alone this is the call that opens it, as no picture did so earlier.
    if (!ensureOpen()) return false;
    Encoder& e = *encoder_;
    if (e.videoStream && frameCount_ == 0) return abandon("The movie has no pictures");
    if (e.audio) {
        if (e.videoStream) {
            // The sound ends with the last picture, to the sample.
            const int64_t end = picturesEndSample();
            if (!pullAudio(end)) return false;
            // Fills what the source lacked: if the pictures end at sample 480000 and the source
            // stopped at 470000, 10000 zeros follow. A source that was long enough gives an empty
            // vector. Both channels can point at the same zeros.
            std::vector<float> silence(size_t(end - e.samplesPulled), 0.0f);
            void* planes[2] = {silence.data(), silence.data()};
            if (av_audio_fifo_write(e.fifo.get(), planes, int(silence.size())) < int(silence.size()))
                return abandon("Out of memory for the sound");
            e.samplesPulled = end;
        } else if (!pullAudio(INT64_MAX)) {
            return false;
        }
        if (e.samplesPulled == 0) return abandon("The sound is empty");
        // Must be set before the remaining sound is encoded, because encode() shortens the last
        // packets by it.
        e.soundEnd = e.samplesPulled;
        if (!encodeAudio(true)) return false;
        // The null frame makes the encoder release what it still holds back; the video encoder is
        // drained the same way below.
        const int rc = e.encode(e.audio.get(), e.audioStream, nullptr);
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot encode the sound", rc));
    }
    // Without pictures there is nothing to cut to, so the end is set beyond any packet's time.
    if (e.soundFile && !copySound(e.videoStream ? duration() : MediaTime(INT64_MAX, 1))) return false;
    if (e.video) {
        const int rc = e.encode(e.video.get(), e.videoStream, nullptr);
        if (rc < 0) return abandon(ffmpeg::errorText("Cannot encode the movie", rc));
    }
    return writeFile();
}

bool MovieFileWriter::writeFile() {
    Encoder& e = *encoder_;
    if (cancelled_) return abandon("Cancelled");
    // Flushes the packets the muxer still holds for interleaving and completes the index. Closing
    // can report a write that failed late, so both results are checked before the file takes its
    // final name.
    int rc = av_write_trailer(e.output.get());
    if (rc >= 0) rc = avio_closep(&e.output->pb);
    if (rc < 0) return abandon(ffmpeg::errorText("Cannot write " + options_.url.path(), rc));
    // When replacing is not allowed, RENAME_NOREPLACE tests and renames in one step. A file that
    // appeared after the check in ensureOpen() is thus kept, and the call fails with EEXIST.
    const QByteArray from = e.temporaryPath.toUtf8(), to = options_.url.path().toUtf8();
    // Renaming replaces the old file in one step; a player holding it open keeps reading the old one.
    rc = options_.replaceExisting
             ? std::rename(from.constData(), to.constData())
             : renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0)
        return abandon(errno == EEXIST ? "A file already exists at " + options_.url.path()
                                       : "Cannot move the movie into place at " + options_.url.path());
    // The file now lives under its final name, so the destructor run by the reset below has
    // nothing to remove.
    e.temporaryPath.clear();
    encoder_.reset();
    // With encoder_ empty again, this flag is what stops a later call from opening a second file
    // over the finished one.
    finished_ = true;
    return true;
}

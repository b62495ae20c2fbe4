/*
 * Makes the sounds, pictures and movies that the media tests run on, and reads files back to
 * measure them. Movies go through the project's own MovieFileWriter, while other sound formats go
 * through encodeSound, which drives FFmpeg directly with one callback to configure the encoder and
 * one to fill frames. The reading helpers open files with FFmpeg, so they judge results
 * independently of the project's readers. Failures are mostly recorded as test failures, and the
 * makers that can give up return an empty Url. Files from sharedFixture are made once and kept for
 * the life of the process.
 */
#include "MediaFixtures.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MovieFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace fixtures {

// An end pitch of zero or less means a steady tone. The length is turned into whole samples here,
// and av_rescale does so without overflowing in the multiplication.
Tone::Tone(double hz, const MediaTime& duration, double endHz)
    : hz_(hz), endHz_(endHz > 0 ? endHz : hz),
      total_(av_rescale(duration.value(), sampleRate, duration.timescale())) {}

// Hands out fewer samples than asked for near the end and 0 once the tone is over.
int Tone::read(float* left, float* right, int count) {
    const int n = int(std::min<int64_t>(count, total_ - position_));
    // Half the slope of the pitch, because the phase is the integral of the frequency. From 440 to
    // 880 Hz over 2 s this is 110, and the pitch at the end is 440 + 2 * 110 * 2 = 880. The lower
    // bound of 1 avoids dividing by zero for an empty tone.
    const double rise = (endHz_ - hz_) / (2.0 * double(std::max<int64_t>(total_, 1)) / sampleRate);
    for (int i = 0; i < n; ++i) {
        // Time counts from the start of the tone, not of this call, so the wave continues smoothly
        // whatever block sizes the caller uses.
        const double t = double(position_ + i) / sampleRate;
        left[i] = right[i] = float(0.5 * std::sin(2 * M_PI * (hz_ * t + rise * t * t)));
    }
    position_ += n;
    return n;
}

QColor colourOfFrame(int n) {
    // Red holds the last digit of the frame number and green the tens, in steps of 25 that survive
    // lossy coding: frame 37 is (175, 75, 128). Colours repeat after 100 frames.
    return QColor((n % 10) * 25, (n / 10 % 10) * 25, 128);
}

namespace {

// Encodes one sound stream into a `muxer` file with FFmpeg's encoder `encoder`,
// which `setUp` configures before it opens. `fill` writes frame `index` into buffers
// of the encoder's format (up to frame-size samples; it may cut the frame shorter)
// and returns false once the sound has ended. Fails the test on error.
bool encodeSound(const QString& path, const char* muxer, const char* encoder,
                 const std::function<void(AVCodecContext*)>& setUp,
                 const std::function<bool(AVFrame*, int64_t index)>& fill) {
    const QByteArray file = path.toUtf8();
    AVFormatContext* rawOutput = nullptr;
    avformat_alloc_output_context2(&rawOutput, nullptr, muxer, file.constData());
    // Takes ownership at once, so every early return below releases the output.
    const ffmpeg::OutputPtr output(rawOutput);
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!output || !codec) {
        ADD_FAILURE() << "FFmpeg cannot write " << encoder << " into " << muxer;
        return false;
    }
    const ffmpeg::CodecPtr context(avcodec_alloc_context3(codec));
    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    if (!context || !frame || !packet) {
        ADD_FAILURE() << "Out of memory";
        return false;
    }
    setUp(context.get());
    // Some containers store the codec's setup data once in their header. The encoder must know
    // this before it opens, or it puts that data into the stream instead.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    // The parameters are copied only after opening, because opening fills in setup data that the
    // muxer needs.
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || !stream ||
        avcodec_parameters_from_context(stream->codecpar, context.get()) < 0) {
        ADD_FAILURE() << "Cannot start the " << encoder << " encoder";
        return false;
    }
    stream->time_base = context->time_base; // the muxer may choose another
    if (avio_open(&output->pb, file.constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0) {
        ADD_FAILURE() << "Cannot start " << path.toStdString();
        return false;
    }
    // A null frame tells the encoder that the sound has ended and brings out the packets it still
    // holds.
    auto send = [&](const AVFrame* sent) {
        bool ok = avcodec_send_frame(context.get(), sent) >= 0;
        while (ok && avcodec_receive_packet(context.get(), packet.get()) >= 0) {
            // Packets are timed in the encoder's units, but writing the header may have given the
            // stream others. Without the conversion the sound would have the wrong length.
            av_packet_rescale_ts(packet.get(), context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so it can be
            // used again without an unref.
            ok = av_interleaved_write_frame(output.get(), packet.get()) >= 0;
        }
        return ok;
    };
    // PCM encoders accept any number of samples and report 0, so a size is chosen for them.
    const int frameSize = context->frame_size > 0 ? context->frame_size : 1024;
    for (int64_t index = 0;; ++index) {
        // The encoder may still hold the previous buffers, so each round drops its reference and
        // gets new ones.
        av_frame_unref(frame.get());
        frame->format = int(context->sample_fmt);
        frame->sample_rate = context->sample_rate;
        frame->nb_samples = frameSize;
        // Correct only while the time base is one sample, as both callers set it, and while no
        // frame but the last is cut short.
        frame->pts = index * frameSize;
        if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0) {
            ADD_FAILURE() << "Out of memory";
            return false;
        }
        // Checked before sending, so the unfilled frame that signals the end never reaches the
        // encoder.
        if (!fill(frame.get(), index)) break;
        if (!send(frame.get())) {
            ADD_FAILURE() << "Cannot encode " << path.toStdString();
            return false;
        }
    }
    // The order matters: the trailer completes the file, so the packets still held back must be
    // written first.
    if (!send(nullptr) || av_write_trailer(output.get()) != 0) {
        ADD_FAILURE() << "Cannot finish " << path.toStdString();
        return false;
    }
    return true;
}

// Frame n of the movie `spec` describes.
QImage pictureOf(const MovieSpec& spec, int n) {
    // Only the bare bytes and row length go on to the writer, so the format must be RGBA and the
    // picture must have the size given in the spec.
    if (spec.picture) return spec.picture(n).convertToFormat(QImage::Format_RGBA8888);
    QImage image(spec.width, spec.height, QImage::Format_RGBA8888);
    image.fill(colourOfFrame(n));
    return image;
}

} // namespace

Url makeMovie(const QString& path, const MovieSpec& spec) {
    MovieFileWriter::Options options;
    options.url = Url::fileURLWithPath(path);
    options.width = spec.width;
    options.height = spec.height;
    options.frameDuration = spec.frameDuration;
    options.displayTransform = spec.displayTransform;
    options.indexAtFront = spec.indexAtFront;
    options.keyframeInterval = spec.keyframeInterval;
    MovieFileWriter writer(options);
    // The tone lasts as long as all frames together, so sound and pictures end at the same time.
    if (spec.tone) writer.setAudioSource(std::make_unique<Tone>(440.0, spec.frameDuration * spec.frames));
    bool written = true;
    for (int n = 0; written && n < spec.frames; ++n) {
        const QImage image = pictureOf(spec, n);
        written = writer.appendFrame(image.constBits(), int(image.bytesPerLine()));
    }
    // The file is finished only if every frame was accepted; otherwise the test fails and the
    // caller gets an empty Url.
    if (written && writer.finish()) return options.url;
    ADD_FAILURE() << "Cannot write " << path.toStdString() << ": " << writer.error().toStdString();
    return {};
}

MovieSpec frameCountingMovie(const std::vector<QColor>& colourPerSecond) {
    MovieSpec spec;
    spec.frames = int(colourPerSecond.size()) * framesPerSecond;
    spec.tone = false;
    spec.keyframeInterval = 12;
    // The colours are captured by copy, as the spec and its lambda outlive this call and its
    // argument.
    spec.picture = [colourPerSecond, width = spec.width, height = spec.height](int n) {
        // The grey on the right tells the frame number: frame 20 has level 80. Frames 0 to 64
        // differ, and from 64 on all are white.
        const int grey = std::min(4 * n, 255);
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(QColor(grey, grey, grey));
        // The left half shows the colour of the current second. The painter is a temporary that
        // ends with this statement, so the image is complete when it is returned.
        QPainter(&image).fillRect(0, 0, width / 2, height, colourPerSecond[size_t(n / framesPerSecond)]);
        return image;
    };
    return spec;
}

Url makeTone(const QString& path, double seconds, double endHz) {
    MovieFileWriter::Options options;
    options.url = Url::fileURLWithPath(path);
    options.fileType = FileType::AppleM4A;
    options.encoder = EncoderSettings::forPreset(ExportPreset::AppleM4A);
    MovieFileWriter writer(options);
    // No picture is ever appended; finish() alone has to draw the whole tone from the source.
    writer.setAudioSource(std::make_unique<Tone>(440.0, MediaTime::fromSeconds(seconds, 48000), endHz));
    EXPECT_TRUE(writer.finish()) << writer.error().toStdString();
    return options.url;
}

Url makeWav(const QString& path, double seconds, int sampleRate, int channels) {
    const int frames = int(seconds * sampleRate);
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        // Samples and header fields are copied in the machine's own byte order, which suits WAV on
        // little-endian machines.
        const auto value = qint16(12000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            data.append(reinterpret_cast<const char*>(&value), 2);
    }
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts what follows the size field before the samples: 4 for WAVE, 24 for the format
    // chunk and 8 for the data header. One second of 48000 Hz stereo has 192000 data bytes, so
    // 192036 is written, with 4 bytes for each sample frame.
    QByteArray wav = "RIFF" + u32(36 + quint32(data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                     u16(quint16(channels)) + u32(quint32(sampleRate)) +
                     u32(quint32(sampleRate * channels * 2)) + u16(quint16(channels * 2)) + u16(16) + "data" +
                     u32(quint32(data.size())) + data;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    return Url::fileURLWithPath(path);
}

// Writes a 440 Hz tone at 48000 Hz with the same signal in each channel, for whatever FFmpeg
// encoder and container the test names.
Url makeSound(const QString& path, const char* muxer, const char* encoder, int channels, double seconds) {
    const int total = int(seconds * 48000);
    int start = 0;
    const bool written = encodeSound(
        path, muxer, encoder,
        [&](AVCodecContext* context) {
            // The tone is written as float or 16-bit planes, or as interleaved 16-bit samples.
            for (const AVSampleFormat* format = context->codec->sample_fmts;
                 format && *format != AV_SAMPLE_FMT_NONE; ++format)
                if (*format == AV_SAMPLE_FMT_FLTP || *format == AV_SAMPLE_FMT_S16P ||
                    *format == AV_SAMPLE_FMT_S16) {
                    context->sample_fmt = *format;
                    break;
                }
            context->sample_rate = 48000;
            context->time_base = {1, 48000};
            av_channel_layout_default(&context->ch_layout, channels);
        },
        [&](AVFrame* frame, int64_t) {
            // Cuts the last frame to what is left: one second in frames of 1152 is 41 full ones
            // and one of 768. The next call finds nothing left and ends the sound.
            frame->nb_samples = std::min(frame->nb_samples, total - start);
            if (frame->nb_samples <= 0) return false;
            const auto format = AVSampleFormat(frame->format);
            const bool planar = av_sample_fmt_is_planar(format);
            for (int i = 0; i < frame->nb_samples; ++i) {
                const double value = 0.5 * std::sin(2 * M_PI * 440.0 * (start + i) / 48000);
                for (int c = 0; c < channels; ++c) {
                    // Planar sound has one buffer for each channel, interleaved sound a single
                    // one. Stereo sample 5 of channel 1 is plane 1, index 5 in the first case and
                    // plane 0, index 11 in the second. The planes are reached through
                    // extended_data because data has room for only eight.
                    const int plane = planar ? c : 0, index = planar ? i : i * channels + c;
                    if (format == AV_SAMPLE_FMT_FLTP)
                        reinterpret_cast<float*>(frame->extended_data[plane])[index] = float(value);
                    else
                        reinterpret_cast<int16_t*>(frame->extended_data[plane])[index] =
                            int16_t(value * 32767);
                }
            }
            start += frame->nb_samples;
            return true;
        });
    return written ? Url::fileURLWithPath(path) : Url();
}

double clickSound(double seconds, const std::vector<double>& clicks) {
    // Each click is 4 ms long, which is 12 full waves at 3000 Hz. The squared sine swells from
    // zero and back, so the click has no hard edges and is loudest in its middle.
    constexpr double length = 0.004, hz = 3000;
    for (const double at : clicks) {
        // If clicks overlap, the first one in the list that covers this moment is used alone; they
        // are not added.
        const double t = seconds - at;
        if (t >= 0 && t < length)
            return 0.8 * std::sin(M_PI * t / length) * std::sin(M_PI * t / length) *
                   std::sin(2 * M_PI * hz * t);
    }
    return 0;
}

Url makeClicks(const QString& path, const char* muxer, const char* encoder, int sampleRate, int channels,
               double seconds, const std::vector<double>& clicks) {
    const int64_t total = int64_t(seconds * sampleRate);
    int64_t start = 0;
    const bool written = encodeSound(
        path, muxer, encoder,
        [&](AVCodecContext* context) {
            // Fixed instead of searched for, since the fill step writes float planes only. The
            // encoder named must therefore accept them.
            context->sample_fmt = AV_SAMPLE_FMT_FLTP;
            context->sample_rate = sampleRate;
            context->time_base = {1, sampleRate};
            context->bit_rate = 192000;
            av_channel_layout_default(&context->ch_layout, channels);
        },
        [&](AVFrame* frame, int64_t) {
            frame->nb_samples = int(std::min<int64_t>(frame->nb_samples, total - start));
            if (frame->nb_samples <= 0) return false;
            for (int i = 0; i < frame->nb_samples; ++i) {
                const auto value = float(clickSound(double(start + i) / sampleRate, clicks));
                for (int c = 0; c < channels; ++c)
                    reinterpret_cast<float*>(frame->extended_data[c])[i] = value;
            }
            start += frame->nb_samples;
            return true;
        });
    return written ? Url::fileURLWithPath(path) : Url();
}

// Finds by how many samples the sound trails the ideal clicks, by sliding one over the other and
// keeping the shift where they match best. A positive result means the sound is late. The sound
// must be at 48000 Hz.
int clickLag(const std::vector<float>& sound, const std::vector<double>& clicks, int maxLag) {
    constexpr int rate = 48000;
    std::vector<float> made(sound.size());
    for (size_t i = 0; i < made.size(); ++i)
        made[i] = float(clickSound(double(i) / rate, clicks));
    int best = 0;
    double bestScore = -1;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double score = 0;
        for (const double at : clicks) {
            const int64_t from = int64_t(at * rate);
            // 240 samples are 5 ms, enough to cover a whole click of 192 samples. Skipping the
            // quiet between clicks keeps the search fast.
            for (int64_t i = from; i < from + 240; ++i)
                if (i >= 0 && i + lag >= 0 && i + lag < int64_t(sound.size()) && i < int64_t(made.size()))
                    score += double(made[size_t(i)]) * sound[size_t(i + lag)];
        }
        // Only a strictly better score replaces the best, so ties go to the lowest lag. Pure
        // silence scores 0 everywhere and returns -maxLag.
        if (score > bestScore) bestScore = score, best = lag;
    }
    return best;
}

namespace {
// Shared by clickTrack, ambientSound and writeWav: the file header states this rate, so the
// samples passed to writeWav must have been made at it.
constexpr int beatRate = 48000;
} // namespace

// Appends the true beat and bar times to the two lists, which must not be null and are not cleared
// first. The first click opens a bar.
std::vector<float> clickTrack(double seconds, double bpm, int perBar, double start,
                              std::vector<double>* beats, std::vector<double>* bars) {
    std::vector<float> sound(size_t(seconds * beatRate));
    const double period = 60.0 / bpm;
    int index = 0;
    // Stops 0.05 s before the end, so that the last click of 0.03 s still fits.
    for (double t = start; t < seconds - 0.05; t += period, ++index) {
        const bool downbeat = index % perBar == 0;
        beats->push_back(t);
        if (downbeat) bars->push_back(t);
        const size_t from = size_t(std::lround(t * beatRate));
        for (size_t i = 0; i < size_t(0.03 * beatRate) && from + i < sound.size(); ++i) {
            const double s = double(i) / beatRate, fade = std::exp(-s * 150);
            double v = 0.4 * fade * std::sin(2 * M_PI * 2500 * s);
            // The first beat of a bar is louder and gets a low thump at 70 Hz, which gives a
            // tracker something to tell bars from beats by.
            if (downbeat) v = 1.6 * v + 0.5 * std::exp(-s * 60) * std::sin(2 * M_PI * 70 * s);
            sound[from + i] += float(v);
        }
    }
    return sound;
}

std::vector<float> ambientSound(double seconds) {
    std::vector<float> sound(size_t(seconds * beatRate));
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 0.01f);
    // Four held tones swell and fade over roughly 9.5 to 11.7 s, each at its own pace, above faint
    // noise. Nothing starts abruptly, so there is no onset to take for a beat.
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = double(i) / beatRate;
        double v = 0;
        for (const double hz : {220.0, 277.2, 329.6, 440.0})
            v += 0.08 * (1 + std::sin(2 * M_PI * t / (7.3 + hz / 100))) * std::sin(2 * M_PI * hz * t);
        sound[i] = float(v) + noise(random);
    }
    return sound;
}

Url writeWav(const QString& path, const std::vector<float>& sound) {
    QByteArray data;
    for (const float v : sound) {
        // Clamping comes first, because a sample beyond full scale would not fit into 16 bits.
        const auto value = qint16(std::clamp(v, -1.0f, 1.0f) * 32767);
        data.append(reinterpret_cast<const char*>(&value), 2);
    }
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const QByteArray wav = "RIFF" + u32(36 + quint32(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                           u32(beatRate) + u32(beatRate * 2) + u16(2) + u16(16) + "data" +
                           u32(quint32(data.size())) + data;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    return Url::fileURLWithPath(path);
}

SoundFormat soundFormat(const Url& url) {
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    // An unreadable file or one without sound gives an empty format and no test failure, so the
    // caller's comparison has to catch it.
    if (!input) return {};
    const int index = av_find_best_stream(input->get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return {};
    const AVCodecParameters* par = (*input)->streams[index]->codecpar;
    return {avcodec_get_name(par->codec_id), par->sample_rate, par->ch_layout.nb_channels};
}

namespace {

// Decodes every frame of the first stream of `type`, handing each to `visit`.
void decodeAll(const Url& url, AVMediaType type, const std::function<void(const AVFrame*)>& visit) {
    Result<ffmpeg::InputPtr> opened = ffmpeg::openInput(url.path());
    // A failed ASSERT leaves only this function, so callers carry on with whatever was visited so
    // far, possibly nothing.
    ASSERT_TRUE(opened) << opened.error().toStdString();
    const ffmpeg::InputPtr input = std::move(opened).value();
    const int index = av_find_best_stream(input.get(), type, -1, -1, nullptr, 0);
    ASSERT_GE(index, 0);
    Result<ffmpeg::CodecPtr> opener = ffmpeg::openDecoder(input->streams[index]);
    ASSERT_TRUE(opener) << opener.error().toStdString();
    const ffmpeg::CodecPtr decoder = std::move(opener).value();
    const ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    ASSERT_TRUE(packet && frame);
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            // The frame is released right after the visit, so a visitor must copy what it wants to
            // keep.
            visit(frame.get());
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder.get(), packet.get());
            // Emptying the decoder after each packet leaves it room to accept the next one.
            drain();
        }
        av_packet_unref(packet.get());
    }
    // The null packet marks the end. Decoders hold frames back for reordering, and without this
    // the last ones would be missing from the count.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
}

} // namespace

int countVideoFrames(const Url& url) {
    int count = 0;
    decodeAll(url, AVMEDIA_TYPE_VIDEO, [&](const AVFrame*) { ++count; });
    return count;
}

// Reports the length recorded in the file, without decoding anything. A missing file or stream
// gives an invalid time.
MediaTime streamDuration(const Url& url, bool video) {
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    if (!input) return MediaTime::invalid();
    const int index = av_find_best_stream(input->get(), video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO, -1,
                                          -1, nullptr, 0);
    if (index < 0) return MediaTime::invalid();
    const AVStream* stream = (*input)->streams[index];
    // Ticks times the time base: 25600 ticks of 1/12800 s make 2 s.
    return MediaTime(stream->duration * stream->time_base.num, stream->time_base.den);
}

std::vector<float> decodeAudio(const Url& url) {
    std::vector<float> samples;
    decodeAll(url, AVMEDIA_TYPE_AUDIO, [&](const AVFrame* f) {
        // The samples are read as float planes below, so any other format would yield nonsense.
        // Only the first channel is kept.
        EXPECT_EQ(f->format, AV_SAMPLE_FMT_FLTP);
        const auto* left = reinterpret_cast<const float*>(f->extended_data[0]);
        samples.insert(samples.end(), left, left + f->nb_samples);
    });
    const MediaTime length = streamDuration(url, false);
    // Codecs work in whole frames, so the end is padded: 2 s are 96000 samples, but 94 AAC frames
    // of 1024 give 96256. The cut uses the stream's recorded length at 48000 Hz, and the minimum
    // keeps it from adding silence.
    samples.resize(std::min(samples.size(), size_t(av_rescale(length.value(), 48000, length.timescale()))));
    return samples;
}

QImage rotatedPicture() {
    QImage image(64, 48, QImage::Format_RGBA8888);
    image.fill(Qt::blue);
    // The left half is red above and green below, the right half blue, so any turn or mirroring
    // moves a recognisable colour.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, y >= 24 ? Qt::green : Qt::red);
    return image;
}

AffineTransform quarterTurn() {
    // The 48 is the height of rotatedPicture, so the two have to change together.
    return {0, 1, -1, 0, 48, 0};
}

QString sharedFolder() {
    // Being static, the folder lasts until the process ends and is then deleted with everything in
    // it.
    static QTemporaryDir folder;
    return folder.path();
}

Url sharedFixture(const QString& name) {
    static std::mutex mutex;
    // Held while the file is being made, so a second thread waits for the finished file and cannot
    // find a half-written one.
    std::lock_guard lock(mutex);
    const QString path = sharedFolder() + "/" + name;
    if (QFileInfo::exists(path)) return Url::fileURLWithPath(path);
    if (name == "tone2s.m4a") return makeTone(path, 2.0);
    // A name without a recipe below gets the default movie, as colour.mp4 does.
    MovieSpec spec;
    if (name == "long.mp4") spec.frames = 300;
    if (name == "silent.mp4") {
        spec.frames = 150;
        spec.tone = false;
    }
    if (name == "rotated.mp4") {
        spec.frames = 30;
        spec.displayTransform = quarterTurn();
        spec.picture = [](int) { return rotatedPicture(); };
    }
    return makeMovie(path, spec);
}

AssetExportSessionStatus runExport(AssetExportSession& session) {
    // The completion arrives on this (the owning) thread, once the status is final.
    std::optional<AssetExportSessionStatus> statusAtCompletion;
    // The callback writes to a local variable, so the wait below must finish before this function
    // returns.
    session.exportAsynchronously([&] { statusAtCompletion = session.status(); });
    session.job()->waitForFinished();
    EXPECT_TRUE(statusAtCompletion.has_value());
    return session.status();
}

bool indexBeforeMedia(const Url& url) {
    QFile file(url.path());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        // Box sizes are stored with the highest byte first and include the 8 header bytes. The
        // casts keep bytes above 127 from turning negative.
        const quint32 size = (quint8(bytes[at]) << 24) | (quint8(bytes[at + 1]) << 16) |
                             (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "moov") return true;
        // Media met before the index settles the answer. Sizes below 8 are special forms or
        // damage, and stepping by 0 would loop forever.
        if (type == "mdat" || size < 8) return false;
        at += size;
    }
    return false;
}

void expectWebReady(const Url& url, bool withSound, int maxLevel) {
    SCOPED_TRACE(url.path().toStdString());
    EXPECT_TRUE(indexBeforeMedia(url));
    const Result<ffmpeg::InputPtr> input = ffmpeg::openInput(url.path());
    ASSERT_TRUE(input) << input.error().toStdString();
    const int videoIndex = av_find_best_stream(input->get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(videoIndex, 0);
    const AVCodecParameters* video = (*input)->streams[videoIndex]->codecpar;
    EXPECT_EQ(video->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(video->profile, FF_PROFILE_H264_HIGH);
    EXPECT_GT(video->level, 0);
    // FFmpeg gives H.264 levels times ten, so a maxLevel of 40 means level 4.0.
    EXPECT_LE(video->level, maxLevel);
    EXPECT_EQ(video->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video->color_primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video->color_trc, AVCOL_TRC_BT709);
    EXPECT_EQ(video->color_space, AVCOL_SPC_BT709);
    EXPECT_EQ(video->color_range, AVCOL_RANGE_MPEG);
    const int audioIndex = av_find_best_stream(input->get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Checks both ways: sound must be there when wanted and absent when not. Past the early return
    // the index is known to be valid.
    ASSERT_EQ(audioIndex >= 0, withSound);
    if (!withSound) return;
    const AVCodecParameters* audio = (*input)->streams[audioIndex]->codecpar;
    EXPECT_EQ(audio->codec_id, AV_CODEC_ID_AAC);
    EXPECT_EQ(audio->profile, FF_PROFILE_AAC_LOW);
    EXPECT_EQ(audio->sample_rate, 48000);
    EXPECT_EQ(audio->ch_layout.nb_channels, 2);
}

QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Compares each colour channel separately and ignores alpha.
bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

double nearest(const std::vector<double>& times, double t) {
    // An empty list returns this huge distance, so a check against a small tolerance fails instead
    // of passing unnoticed.
    double best = 1e9;
    for (const double u : times)
        best = std::min(best, std::abs(u - t));
    return best;
}

} // namespace fixtures

// GoogleTest finds this through the type of its argument, so it stands outside the fixtures
// namespace, beside MediaTime. Failed comparisons then print a readable time.
void PrintTo(const MediaTime& time, std::ostream* os) {
    *os << time.toString();
}

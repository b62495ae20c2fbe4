/*
 * Keeps two decoded frames, the one showing and the one after it, because only the start of the
 * next tells when the current one stops showing. frameAt() moves this pair forward until the next
 * frame starts after the requested time, and calls seek() first when there is no pair or the time
 * is out of reach. Both fill the pair through decodeNext().
 */
#include "platform/media/VideoFrameReader.h"

namespace {
// Beyond this distance ahead, seeking beats decoding every frame in between.
const MediaTime seekDistance(3, 1);
} // namespace

VideoFrameReader::VideoFrameReader(const Url& url, int streamIndex) : url_(url), stream_(streamIndex) {
    open();
}

bool VideoFrameReader::open() {
    Result<ffmpeg::StreamInput> file = ffmpeg::openStreamInput(url_.path(), AVMEDIA_TYPE_VIDEO, stream_);
    if (!file) return fail(file.error());
    input_ = std::move(file.value().input);
    stream_ = file->stream;
    Result<ffmpeg::CodecPtr> decoder = ffmpeg::openDecoder(input_->streams[stream_]);
    if (!decoder) return fail(decoder.error());
    packet_ = ffmpeg::makePacket();
    current_ = ffmpeg::makeFrame();
    next_ = ffmpeg::makeFrame();
    if (!packet_ || !current_ || !next_) return fail("Out of memory for the pictures of " + url_.path());
    // Set last, so isOpen() stays false when any earlier step has failed.
    decoder_ = std::move(decoder).value();
    return true;
}

MediaTime VideoFrameReader::timeOf(const AVFrame* frame) const {
    const AVRational tb = input_->streams[stream_]->time_base;
    const int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : 0;
    return MediaTime(pts * tb.num, tb.den);
}

const AVFrame* VideoFrameReader::frameAt(const MediaTime& time, MediaTime* frameTime) {
    if (!decoder_) return nullptr;
    const bool behind = hasCurrent_ && time < timeOf(current_.get());
    // A long frame can still cover a time more than 3 s on: with frames at 0 s and 10 s, a request
    // for 5 s does not seek.
    const bool farAhead = hasCurrent_ && time > timeOf(current_.get()) + seekDistance &&
                          !(hasNext_ && time < timeOf(next_.get()));
    if (!hasCurrent_ || behind || farAhead) {
        if (!seek(time)) return nullptr;
    }
    // With frames at 0, 40 and 80 ms, a request for 70 ms moves on once and stops, as 80 > 70. At
    // the end of the stream the last frame stays current.
    while (hasNext_ && timeOf(next_.get()) <= time) {
        std::swap(current_, next_);
        av_frame_unref(next_.get());
        hasNext_ = decodeNext(next_.get());
    }
    if (frameTime) *frameTime = timeOf(current_.get());
    return current_.get();
}

bool VideoFrameReader::seek(const MediaTime& time) {
    const AVStream* stream = input_->streams[stream_];
    // Converts to the stream's ticks: 5/2 s at a time base of 1/90000 is 5 × 90000 / 2 = 225000.
    const int64_t ts =
        av_rescale(time.value(), stream->time_base.den, int64_t(time.timescale()) * stream->time_base.num);
    // Seeking backward lands on a key frame at or before the time, from which frameAt() decodes
    // forward. If that fails, reading restarts at the beginning of the file.
    if (av_seek_frame(input_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    // Drops frames of the old position; a decoder that has been drained also takes no packets
    // until it is flushed.
    avcodec_flush_buffers(decoder_.get());
    ended_ = false;
    av_frame_unref(current_.get());
    av_frame_unref(next_.get());
    hasCurrent_ = decodeNext(current_.get());
    if (!hasCurrent_) return fail("No picture could be decoded from " + url_.path());
    hasNext_ = decodeNext(next_.get());
    return true;
}

bool VideoFrameReader::decodeNext(AVFrame* into) {
    while (true) {
        const int rc = avcodec_receive_frame(decoder_.get(), into);
        if (rc == 0) return true;
        // EAGAIN asks for more input; any other code, such as the end reached after draining,
        // finishes the stream.
        if (rc != AVERROR(EAGAIN) || ended_) return false;
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            ended_ = true;
            avcodec_send_packet(decoder_.get(), nullptr); // drain what the decoder holds
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(decoder_.get(), packet_.get()); // a damaged packet is skipped
        av_packet_unref(packet_.get());
    }
}

#pragma once
// What the render benchmarks share: the CPU seconds of every thread of the process, and a deep
// copy of a picture (as the encoder would be handed it from memory, for the encoder-only floor).
#include "platform/media/FFmpegOwners.h"

#include <sys/resource.h>

inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline ffmpeg::FramePtr copyOf(const AVFrame& picture) {
    ffmpeg::FramePtr copy = ffmpeg::makeFrame();
    if (!copy) return copy;
    copy->format = picture.format;
    copy->width = picture.width;
    copy->height = picture.height;
    if (av_frame_get_buffer(copy.get(), 0) < 0 || av_frame_copy(copy.get(), &picture) < 0) copy.reset();
    return copy;
}

/*
 * Gain follows a running count of samples delivered, so the ramp depends on reading the source in
 * order from its start.
 */
#include "platform/media/FadeOut.h"

FadeOut::FadeOut(std::unique_ptr<AudioSource> source, int64_t endSample, int64_t fadeSamples)
    : source_(std::move(source)), endSample_(endSample), fadeSamples_(fadeSamples) {}

int FadeOut::read(float* left, float* right, int count) {
    const int got = source_->read(left, right, count);
    const int64_t fadeStart = endSample_ - fadeSamples_;
    for (int i = 0; i < got; ++i) {
        const int64_t sample = position_ + i;
        if (sample < fadeStart) continue;
        // With endSample_ 1000 and fadeSamples_ 100, sample 950 gets gain 0.5. A zero fadeSamples_
        // never reaches the division.
        const float gain = sample >= endSample_ ? 0.0f : float(endSample_ - sample) / float(fadeSamples_);
        left[i] *= gain;
        right[i] *= gain;
    }
    position_ += got;
    return got;
}

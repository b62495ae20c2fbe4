#pragma once
// Passes a stream through, ramping it linearly to silence over its last
// samples before `endSample`.
#include "platform/media/AudioSource.h"

#include <cstdint>
#include <memory>

class FadeOut : public AudioSource {
  public:
    FadeOut(std::unique_ptr<AudioSource> source, int64_t endSample, int64_t fadeSamples);

    int read(float* left, float* right, int count) override;
    QString error() const override { return source_->error(); }

  private:
    std::unique_ptr<AudioSource> source_;
    int64_t endSample_;
    int64_t fadeSamples_;
    int64_t position_ = 0;
};

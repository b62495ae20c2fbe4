/*
 * Answers what a layer shows at a given time. The lookup goes from the layer to its first contents
 * animation, then to a picture index, and falls back to the still contents when no picture shows.
 */
#include "platform/media/Layer.h"

#include <algorithm>
#include <cmath>

const QImage* KeyframeAnimation::valueAt(double seconds) const {
    const int index = indexAt(seconds);
    return index < 0 ? nullptr : &values[size_t(index)];
}

int KeyframeAnimation::indexAt(double seconds) const {
    // Written as a negated comparison so a NaN duration is refused too, before the division below.
    if (values.empty() || !(duration > 0)) return -1;
    const double elapsed = seconds - (beginTime == kBeginTimeAtZero ? 0.0 : beginTime);
    if (elapsed < 0 || elapsed >= duration * double(repeatCount)) {
        if (elapsed < 0 || removedOnCompletion) return -1;
        return int(values.size()) - 1; // held at its end
    }
    const double fraction = std::fmod(elapsed, duration) / duration;
    size_t index = 0;
    // With a duration of 2 s and key times 0 and 0.5, second 3 of a repeating animation has
    // fraction 0.5 and shows picture 1.
    while (index + 1 < values.size() && index + 1 < keyTimes.size() && keyTimes[index + 1] <= fraction)
        ++index;
    return int(index);
}

void Layer::addAnimation(const KeyframeAnimation& animation, const QString& key) {
    // A reused key replaces its old entry, and the new one goes to the back.
    std::erase_if(animations_, [&](const auto& entry) { return entry.first == key; });
    animations_.emplace_back(key, animation);
}

const KeyframeAnimation* Layer::contentsAnimation() const {
    for (const auto& [key, animation] : animations_)
        if (animation.keyPath == "contents") return &animation;
    return nullptr;
}

const QImage& Layer::contentsAt(double seconds) const {
    if (const KeyframeAnimation* animation = contentsAnimation())
        if (const QImage* value = animation->valueAt(seconds)) return *value;
    return contents;
}

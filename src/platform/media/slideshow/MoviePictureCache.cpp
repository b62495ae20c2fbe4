#include "MoviePictureCache.h"

void MoviePictureCache::resize(int count) {
    std::lock_guard lock(mutex_);
    entries_.resize(size_t(std::max(count, 0)));
}

QImage MoviePictureCache::picture(int index, const Image& photo, const QRectF& crop, const Make& make) {
    // A photo's pixels are identified by their cache key, which changes with any change to them.
    const qint64 key = photo.bitmap.cacheKey();
    {
        std::lock_guard lock(mutex_);
        const Entry& kept = entries_.at(size_t(index));
        if (!kept.picture.isNull() && kept.photoKey == key && kept.orientation == photo.orientation &&
            kept.crop == crop)
            return kept.picture;
    }
    // Made outside the lock: another render's thread need not wait for it.
    QImage made = make(photo);
    std::lock_guard lock(mutex_);
    if (size_t(index) < entries_.size()) entries_[size_t(index)] = {key, photo.orientation, crop, made};
    return made;
}

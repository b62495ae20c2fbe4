#pragma once
// What a song file says about itself: the title and artist of its tags and its length.
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <QString>

struct SongTags {
    QString title;  // empty when the file has none
    QString artist; // empty when the file has none
    MediaTime duration;

    // Fails when the file is not sound.
    static Result<SongTags> read(const Url& song);
};

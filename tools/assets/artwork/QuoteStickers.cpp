#include "ArtworkJob.h"
ArtworkJobs quoteStickerJobs(const EmojiLibrary&) {
    return {};
}

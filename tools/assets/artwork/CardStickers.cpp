#include "ArtworkJob.h"
ArtworkJobs cardStickerJobs(const EmojiLibrary&) {
    return {};
}

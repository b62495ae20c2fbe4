#include "ArtworkJob.h"
ArtworkJobs musicTileJobs(const EmojiLibrary&) {
    return {};
}

#include "ArtworkJob.h"
ArtworkJobs homeBackgroundJobs(const EmojiLibrary&) {
    return {};
}

#include "ArtworkJob.h"
ArtworkJobs categoryThumbJobs(const EmojiLibrary&) {
    return {};
}

#include "ArtworkJob.h"
ArtworkJobs samplePhotoJobs(const EmojiLibrary&) {
    return {};
}

#include "ArtworkJob.h"
ArtworkJobs fireworkStickerJobs() {
    return {};
}

#include "ArtworkJob.h"
ArtworkJobs chromeIconJobs() {
    return {};
}

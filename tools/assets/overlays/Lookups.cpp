// The filter lookup images "BD1"..."BD32".
#include "FilterGrades.h"
#include "Jobs.h"
#include "LookupImage.h"

std::vector<Job> lookupJobs(const QString& outputDir) {
    std::vector<Job> jobs;
    // Each job holds its own copies of the folder and the look, so it can still run after this
    // function has returned.
    for (FilterLook& look : filterLooks())
        jobs.push_back({look.resourceName, [outputDir, look] {
                            return savePng(lookup::makeImage(look.grade), outputDir, look.resourceName);
                        }});
    return jobs;
}

#include "RunJob.h"

#include "Commands.h"
#include "InterruptCanceller.h"
#include "ProgressBar.h"

namespace cli {

int runJob(const std::function<Result<MediaJob*>()>& start) {
    MediaJob* job = nullptr;
    // In place before the job starts: an interrupt that comes early is handled
    // once the wait below runs the event loop, and then cancels the job.
    const InterruptCanceller interrupt([&job] {
        if (job) job->cancel();
    });
    const Result<MediaJob*> started = start();
    if (!started) return fail(started.error());
    job = *started;
    job->onProgress = [title = job->title()](double fraction) { showProgress(title, fraction); };
    const MediaJob::Status status = job->waitForFinished();
    endProgress();
    if (status == MediaJob::Status::Cancelled) return fail(job->title() + " was cancelled", kExitFailed);
    if (status != MediaJob::Status::Completed) return fail(job->error(), kExitFailed);
    return kExitOk;
}

} // namespace cli

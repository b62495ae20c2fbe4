/*
 * Answers beat requests from one process-wide map and runs the tracker only on a miss. find()
 * wraps ofFile() in a job, so both ways in fill the same map, and hands the outcome to the caller
 * through a result shared by the work and its finish handler. The mutex guards the map alone, not
 * the tracking.
 */
#include "platform/media/SongBeats.h"

#include "platform/media/BeatTracker.h"

#include <QDateTime>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// A file as it was when tracked: a changed size or modification time is another song.
using FileKey = std::tuple<QString, qint64, qint64>;

std::mutex cacheMutex;
std::map<FileKey, BeatMap> cache;
std::atomic<int> tracked{0};

} // namespace

namespace SongBeats {

Result<BeatMap> ofFile(const Url& song, const std::function<bool()>& cancelled) {
    const QFileInfo file(song.path());
    if (!file.isFile()) return failure("The song " + song.path() + " is missing.");
    const FileKey key{file.absoluteFilePath(), file.size(), file.lastModified().toMSecsSinceEpoch()};
    {
        const std::lock_guard lock(cacheMutex);
        if (const auto known = cache.find(key); known != cache.end()) return known->second;
    }
    // Runs without the lock, so a long run holds up no lookup of another song. Two threads that
    // miss on the same song both track it, and the later store replaces the earlier.
    Result<BeatMap> map = BeatTracker::track(song, cancelled);
    // A failure is not stored, so the next request tracks again.
    if (!map) return map;
    ++tracked;
    const std::lock_guard lock(cacheMutex);
    cache[key] = *map;
    return map;
}

std::unique_ptr<MediaJob> find(const Url& song, Completion done) {
    // Holds a failure until the work overwrites it, so the finish handler has something to read
    // even if the work never ran.
    auto result = std::make_shared<Result<BeatMap>>(failure("Cancelled"));
    auto job =
        std::make_unique<MediaJob>("Finding the song's beats", [song, result](MediaJob::Context& context) {
            *result = ofFile(song, [&context] { return context.isCancelled(); });
            if (!*result) return Done(failure(result->error()));
            return Done();
        });
    job->onFinished = [result, done = std::move(done)](const MediaJob&) {
        if (done) done(*result);
    };
    job->start();
    return job;
}

void forgetAll() {
    const std::lock_guard lock(cacheMutex);
    cache.clear();
}

int trackedCount() {
    return tracked;
}

} // namespace SongBeats

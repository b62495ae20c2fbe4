// Long jobs that had no cancel check of their own: cancelled as soon as they
// start, each ends Cancelled and leaves no file, finished or partial.
#include "../platform/media/MediaFixtures.h"
#include "platform/foundation/MediaJob.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioExport.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Row {
    const char* what;
    // Starts the job writing `output` and gives it (and whatever owns it) to the caller.
    std::function<MediaJob*(const Url& output, std::shared_ptr<void>& owner)> start;
};

TEST(Cancel, EveryJobLeavesNoFile) {
    const Url movie = fixtures::sharedFixture("long.mp4");
    const Url song = fixtures::sharedFixture("tone2s.m4a");
    const auto ownedJob = [](std::unique_ptr<MediaJob> job, std::shared_ptr<void>& owner) {
        MediaJob* started = job.get();
        owner = std::shared_ptr<MediaJob>(std::move(job));
        started->start();
        return started;
    };
    const Row rows[] = {
        {"song to M4A (the long movie's sound as the song)",
         [&](const Url& output, std::shared_ptr<void>& owner) {
             auto session = AudioExport::exportAudioToM4A(movie, output);
             owner = session;
             session->exportAsynchronously({});
             return session->job();
         }},
        {"pictures without their sound",
         [&](const Url& output, std::shared_ptr<void>& owner) {
             return ownedJob(AudioExport::exportVideoTrackOnly(movie, output), owner);
         }},
        {"song laid under a movie",
         [&](const Url& output, std::shared_ptr<void>& owner) {
             return ownedJob(AudioExport::mergeSongIntoMovie(movie, song, output), owner);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const Url output = Url::fileURLWithPath(dir.filePath("out.mp4"));
        std::shared_ptr<void> owner;
        MediaJob* job = row.start(output, owner);
        ASSERT_NE(job, nullptr);
        job->cancel();
        EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Cancelled);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace

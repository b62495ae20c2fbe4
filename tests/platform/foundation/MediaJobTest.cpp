/*
 * Takes jobs through each way they can end: completed, failed, thrown, cancelled at different
 * moments and destroyed while running. The work runs on another thread, while the callbacks arrive
 * on the owning thread, here the main one, so the tests must keep its event loop turning as they
 * wait. Flags that running work writes are atomic; values set only in callbacks are plain.
 */
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Dispatch.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// Work that reports progress in steps until cancelled or done.
MediaJob::Work steps(int count, std::atomic<bool>* returned = nullptr) {
    // Each step takes at least 2 ms, so 50 steps last about 0.1 s and 100000 over three minutes:
    // those end in time only by being cancelled. `returned` is kept as a pointer, so the flag must
    // outlive the work.
    return [count, returned](MediaJob::Context& context) -> Done {
        for (int i = 1; i <= count; ++i) {
            if (context.isCancelled()) {
                // Set just before returning, on this path and the normal one, so that a test can
                // tell whether the work has really ended.
                if (returned) *returned = true;
                return failure("Stopped");
            }
            QThread::msleep(2);
            // The last step gives count / count, exactly 1.0, which the tests may compare without
            // tolerance.
            context.setProgress(double(i) / count);
        }
        if (returned) *returned = true;
        return {};
    };
}
} // namespace

TEST(MediaJob, FinishedStatusAndProgressArriveOnTheOwningThread) {
    struct Case {
        const char* name;
        MediaJob::Work work;
        MediaJob::Status status;
        QString error;
    };
    // An error that the work returns is passed on word for word, while an exception is caught and
    // its text put behind "Internal error: ".
    const std::vector<Case> cases = {
        {"completes", steps(50), MediaJob::Status::Completed, ""},
        {"fails", [](MediaJob::Context&) -> Done { return failure("The disk is full."); },
         MediaJob::Status::Failed, "The disk is full."},
        {"throws", [](MediaJob::Context&) -> Done { throw std::out_of_range("index 41"); },
         MediaJob::Status::Failed, "Internal error: index 41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaJob job("Test", c.work);
        std::vector<double> seen;
        bool progressOnMain = true, finishedOnMain = false;
        int finishedCalls = 0;
        job.onProgress = [&](double p) {
            progressOnMain = progressOnMain && dispatch::isMainThread();
            seen.push_back(p);
        };
        job.onFinished = [&](const MediaJob& j) {
            finishedOnMain = dispatch::isMainThread();
            ++finishedCalls;
            EXPECT_EQ(&j, &job);
        };
        job.start();
        job.start(); // a job runs once
        EXPECT_EQ(job.waitForFinished(), c.status);
        EXPECT_EQ(job.error(), c.error);
        EXPECT_TRUE(finishedOnMain);
        EXPECT_TRUE(progressOnMain);
        // Gives a second finished callback, had one been queued, the chance to run and be counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(finishedCalls, 1);
        if (c.status == MediaJob::Status::Completed) {
            // Neither the number of reports nor each value is demanded, only that they never go
            // backwards and end at 1.
            ASSERT_FALSE(seen.empty());
            EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
            EXPECT_EQ(seen.back(), 1.0);
        }
    }
}

// A long render reports a little progress per frame, less than the display's step each time:
// the owner must still see it move while the work runs.
TEST(MediaJob, ProgressInTinyStepsReachesTheOwner) {
    constexpr int frames = 2000; // the steps of a movie of 2000 frames, half rendered
    // Holds the work open after its last report, so the progress seen below cannot come from the
    // job finishing.
    std::promise<void> release;
    // A shared future can be copied, which keeps the lambda that captures it copyable; a plain
    // future could only be moved.
    std::shared_future<void> released = release.get_future().share();
    MediaJob job("Test", [released](MediaJob::Context& context) -> Done {
        for (int i = 1; i <= frames / 2; ++i)
            context.setProgress(double(i) / frames);
        released.wait();
        return {};
    });
    double seen = -1;
    job.onProgress = [&](double p) { seen = p; };
    job.start();
    // The work stops reporting at 0.5 in steps of 0.0005, so 0.499 allows the last two to be
    // missing. This is an EXPECT because the release below must happen even on failure, or the
    // work would wait for good.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen >= 0.499; }, 10000)) << "last seen " << seen;
    release.set_value();
    EXPECT_EQ(job.waitForFinished(), MediaJob::Status::Completed);
}

TEST(MediaJob, FinishedJobKeepsNothingOfItsWork) {
    auto held = std::make_shared<int>(0); // stands for the photos and buffers a render holds
    MediaJob job("Test", [held](MediaJob::Context&) -> Done { return {}; });
    job.start();
    EXPECT_EQ(job.waitForFinished(), MediaJob::Status::Completed);
    // The lambda held a second reference. The count is back to 1 while the job still exists, so
    // the job let go of its work on finishing and not on destruction.
    EXPECT_EQ(held.use_count(), 1);
}

TEST(MediaJob, CancelEndsCancelledAndDestructionWaitsForTheWork) {
    // Cancelled while running.
    {
        MediaJob job("Test", steps(100000));
        job.start();
        // Progress above zero proves that the work has begun; without this wait the cancel could
        // arrive before it and test another case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return job.progress() > 0; }));
        job.cancel();
        EXPECT_EQ(job.waitForFinished(), MediaJob::Status::Cancelled);
        // The work returned "Stopped", but a cancelled job reports its own text instead.
        EXPECT_EQ(job.error(), "Cancelled");
    }
    // Cancelled too late for the work to see it: the work's result stands.
    {
        // Declared before the job so that it outlives the work, and filled before start() because
        // the work calls it.
        std::function<void()> cancel;
        MediaJob job("Test", [&](MediaJob::Context&) -> Done {
            // The work cancels its own job and then succeeds without looking at the flag, which
            // makes the late cancel certain instead of a matter of timing.
            cancel();
            return {};
        });
        cancel = job.canceller();
        job.start();
        EXPECT_EQ(job.waitForFinished(), MediaJob::Status::Completed);
    }
    // Cancelled before it starts: the work never runs.
    {
        bool ran = false;
        MediaJob job("Test", [&](MediaJob::Context&) -> Done {
            ran = true;
            return {};
        });
        // A cancel before start() is remembered, and start() still brings the job to an end that
        // can be waited for.
        job.cancel();
        job.start();
        EXPECT_EQ(job.waitForFinished(), MediaJob::Status::Cancelled);
        EXPECT_FALSE(ran);
    }
    // Destroyed while running: cancels, waits, and delivers nothing afterwards.
    std::atomic<bool> returned = false;
    bool finishedCalled = false;
    {
        auto job = std::make_unique<MediaJob>("Test", steps(100000, &returned));
        job->onFinished = [&](const MediaJob&) { finishedCalled = true; };
        job->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return job->progress() > 0; }));
        // Destruction returns only once the work has returned, so the flag can be read straight
        // away.
        job.reset();
        EXPECT_TRUE(returned);
    }
    // Would deliver a finished callback left in the queue; none may come from a destroyed job.
    QCoreApplication::processEvents();
    EXPECT_FALSE(finishedCalled);
}

TEST(MediaJob, CancelAllStopsEveryRunningJob) {
    std::atomic<bool> firstReturned = false, secondReturned = false;
    MediaJob first("First", steps(100000, &firstReturned));
    MediaJob second("Second", steps(100000, &secondReturned));
    first.start();
    second.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.progress() > 0 && second.progress() > 0; }));
    MediaJob::cancelAll(5000);
    // Read without any further wait, so cancelAll() itself must have waited for both jobs.
    EXPECT_TRUE(firstReturned);
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(first.waitForFinished(), MediaJob::Status::Cancelled);
    EXPECT_EQ(second.waitForFinished(), MediaJob::Status::Cancelled);
}

TEST(MediaJob, RunningJobsLeaveTheSharedPoolToQt) {
    // Qt draws scaled images and shadows with threads of the shared pool while the GUI
    // thread waits; jobs filling every core must not hold those threads.
    std::atomic<bool> release = false;
    std::vector<std::unique_ptr<MediaJob>> jobs;
    // One job more than the ideal thread count, nine on a machine with eight, so that every core
    // is taken.
    for (int i = 0; i < QThread::idealThreadCount() + 1; ++i) {
        // The work ignores cancellation and ends only through `release`, so the flag is declared
        // before the jobs and outlives them.
        jobs.push_back(std::make_unique<MediaJob>("Busy", [&release](MediaJob::Context&) -> Done {
            while (!release)
                QThread::msleep(1);
            return {};
        }));
        jobs.back()->start();
    }
    std::atomic<bool> ran = false;
    QThreadPool::globalInstance()->start([&ran] { ran = true; });
    // An EXPECT, so that a failure still goes on to release the jobs; leaving here would make
    // their destructors wait without end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, 3000));
    release = true;
    for (const auto& job : jobs)
        EXPECT_EQ(job->waitForFinished(), MediaJob::Status::Completed);
    // The pool's task writes to the local `ran`, so it must have ended before the test returns.
    QThreadPool::globalInstance()->waitForDone();
}

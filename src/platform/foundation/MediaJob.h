#pragma once
// One long piece of media work — a render, an export, a save, a bake — run on
// the thread pool. Every such operation in the app is a MediaJob:
//
//   auto job = std::make_unique<MediaJob>("Rendering", [=](MediaJob::Context& context) -> Done {
//       ...
//       context.setProgress(0.5);
//       if (context.isCancelled()) return failure("…"); // the job ends Cancelled anyway
//       ...
//   });
//   job->onFinished = [](const MediaJob& job) { ... };   // on the owning thread
//   job->start();
//
// The owning thread is the thread that made the job; it needs a Qt event loop.
// Progress (0…1) and the finished status arrive there, never after the job is
// destroyed. Destroying a running job cancels it and waits for its work to
// return. The work itself makes sure a cancelled or failed job leaves no file
// behind (the movie writer and the file helpers do that).
#include "platform/foundation/Result.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;

class MediaJob {
  public:
    enum class Status { Ready, Running, Completed, Failed, Cancelled };

    // What the work sees while it runs, on the worker thread.
    class Context {
      public:
        bool isCancelled() const;
        // 0…1; reported to the owner when it moves by a visible step.
        void setProgress(double fraction);

        struct State; // shared by the job, its work and the registry of running jobs

      private:
        friend class MediaJob;
        explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    // The work: done, or the reason it failed (a work that stops because it was
    // cancelled returns a failure). Runs once, on a pool thread.
    using Work = std::function<Done(Context&)>;

    // `title` names the job in progress displays and log lines ("Rendering the slideshow").
    MediaJob(QString title, Work work);
    ~MediaJob();
    MediaJob(const MediaJob&) = delete;
    MediaJob& operator=(const MediaJob&) = delete;

    // Runs the work on the pool; a job starts once.
    void start();
    // Asks the work to stop; the job ends Cancelled unless its work had already
    // finished with a result. Harmless when finished.
    void cancel();
    // cancel() as a function that stays safe to call after the job is gone
    // (for buttons that may outlive it).
    std::function<void()> canceller() const;

    const QString& title() const { return title_; }
    Status status() const;
    bool isFinished() const;
    // Why the job failed (or "Cancelled"); empty otherwise.
    QString error() const;
    double progress() const;

    // Both run on the owning thread.
    std::function<void(double fraction)> onProgress;
    std::function<void(const MediaJob& job)> onFinished;

    // Runs the owning thread's event loop until the job has finished (the
    // command line and tests wait this way); returns its status.
    Status waitForFinished();

    // Cancels every running job of the process and waits up to `milliseconds`
    // for their work to return; the application calls it when it quits.
    static void cancelAll(int milliseconds);

  private:
    void deliverProgress();
    void deliverFinished();

    QString title_;
    Work work_; // until start() hands it to the pool
    std::shared_ptr<Context::State> state_;
    // Lives on the owning thread; queued deliveries die with it.
    std::unique_ptr<QObject> receiver_;
    bool finishedDelivered_ = false;
};

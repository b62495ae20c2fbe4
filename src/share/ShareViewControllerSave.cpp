// Saving from the share screen: the still image as it is; the movie at the size the person
// chooses, shown before saving — as it is, or made to fit a message.
#include "MediaLibrary.h"
#include "RatingPrompt.h"
#include "ShareViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MediaJob.h"
#include "platform/foundation/Paths.h"
#include "platform/media/MovieSizeFit.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ProgressHud.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
QString megabytes(int64_t bytes) {
    return QString("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

// How a movie save ended: a kept movie is told and counted, even when the screen has gone;
// the screen, when still there, says how it went.
std::function<void(const MediaJob&)> movieSaved(std::weak_ptr<ViewController> screen,
                                                std::function<void()> kept) {
    return [screen = std::move(screen), kept = std::move(kept)](const MediaJob& job) {
        const bool saved = job.status() == MediaJob::Status::Completed;
        if (saved) {
            RatingPrompt::countSave();
            if (kept) kept();
        }
        auto self = std::static_pointer_cast<ShareViewController>(screen.lock());
        if (!self) return;
        if (saved)
            self->presentAlert("Saved !", "Video saved to gallery.", {"Okay"}, {{}});
        else
            self->presentAlert("Error while saving !", job.error(), {"Okay"}, {{}});
    };
}
} // namespace

void ShareViewController::saveBtn() {
    if (!isVideo) {
        if (saveImage()) RatingPrompt::countSave();
        return;
    }
    if (videoURL.isEmpty()) return;
    const int64_t bytes = QFileInfo(videoURL.path()).size();
    auto alert = Alert::alertWithTitle("Save the movie", "Choose the size to keep.");
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    const auto onSelf = [weakSelf](void (ShareViewController::*action)()) {
        return [weakSelf, action] {
            if (auto self = std::static_pointer_cast<ShareViewController>(weakSelf.lock()))
                (self.get()->*action)();
        };
    };
    alert->addAction({"Best quality (" + megabytes(bytes) + ")", Alert::Style::Default,
                      onSelf(&ShareViewController::saveBestQuality)});
    // A file that cannot be planned for (not a movie, say) is only offered as it is.
    if (const Result<MovieSizeFit::Plan> plan = MovieSizeFit::plan(videoURL, messageSizeLimit))
        alert->addAction({"For messages (" + megabytes(plan->expectedBytes) + ")", Alert::Style::Default,
                          onSelf(&ShareViewController::saveForMessages)});
    alert->addAction({"Cancel", Alert::Style::Cancel, {}});
    Alert::present(*this, std::move(alert));
}

void ShareViewController::saveBestQuality() {
    if (videoURL.isEmpty()) return;
    MediaLibrary::saveMovie(videoURL, movieSaved(weak_from_this(), movieKept));
}

void ShareViewController::saveForMessages() {
    if (videoURL.isEmpty() || sizeFit) return;
    const Url smaller = Url::fileURLWithPath(Paths::temporaryDirectory() + "Wishreel for messages.mp4");
    sizeFit = MovieSizeFit::makeJob(videoURL, messageSizeLimit, smaller);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    sizeFit->onFinished = [weakSelf, smaller](const MediaJob& job) {
        ProgressHud::dismiss();
        auto self = std::static_pointer_cast<ShareViewController>(weakSelf.lock());
        if (!self) return;
        if (job.status() == MediaJob::Status::Completed) {
            MediaLibrary::saveMovie(
                smaller, [smaller, finished = movieSaved(weakSelf, self->movieKept)](const MediaJob& save) {
                    QFile::remove(smaller.path());
                    finished(save);
                });
        } else if (job.status() == MediaJob::Status::Failed) {
            Log::line("Making the movie smaller failed: " + job.error());
            self->presentAlert("Error while saving !", job.error(), {"Okay"}, {{}});
        }
        // Released once this delivery has returned.
        QTimer::singleShot(0, [weakSelf] {
            if (auto self = std::static_pointer_cast<ShareViewController>(weakSelf.lock()))
                self->sizeFit.reset();
        });
    };
    sizeFit->start();
    ProgressHud::showJob("Making the movie smaller", *sizeFit, ProgressHud::Cancel::Offered);
}

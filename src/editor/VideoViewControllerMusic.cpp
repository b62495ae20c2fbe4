// The editor's music: presenting the music screen, re-rendering with the
// catalogue song it hands back, and laying a song of the user's own under the
// current movie. That chain exports the song to an M4A file (which later
// renders keep using), copies the movie's pictures without their sound, lays
// the song under the copy and plays the result. Each step is a media job shown
// by the progress indicator; any failure takes the indicator down, tells the
// user why, and leaves the movie as it was.
#include "MusicCatViewController.h"
#include "VideoViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/AudioExport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"

void VideoViewController::showMusicScreen() {
    auto music = Storyboard::instantiateAs<MusicCatViewController>("MusicCatViewController");
    music->modalPresentationStyle = ModalPresentationCurrentContext;
    music->delegate = std::static_pointer_cast<VideoViewController>(shared_from_this());
    presentViewController(std::move(music), true);
}

void VideoViewController::sendSelectedSong(const QString& song) {
    selectedSong = song;
    musicChanged = false;
    recreateVideoFromImages(currentSlideIndex);
}

void VideoViewController::sendLibrarySong(const Url& song) {
    replaceMovieAudio(song);
}

void VideoViewController::replaceMovieAudio(const Url& song) {
    if (song.isEmpty()) return musicFailed("The song has no file.");
    if (videoURL.isEmpty()) return musicFailed("There is no movie to put the song under yet.");
    // A song that does not decode is refused before anything is written.
    if (const Done usable = AudioExport::checkSong(song); !usable) return musicFailed(usable.error());
    songExport = AudioExport::exportAudioToM4A(song, AudioExport::newSongExportURL());
    if (!songExport) return musicFailed(AudioExport::unableToCreateExporter(song, "it holds no sound"));
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    songExport->exportAsynchronously([weakSelf] {
        // The next step replaces the exporter, which must not happen inside its own callback.
        dispatch::main([weakSelf] {
            if (auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock()))
                self->songExported();
        });
    });
    ProgressHud::showJob("Please wait..", *songExport->job());
}

void VideoViewController::songExported() {
    const std::shared_ptr<AssetExportSession> session = std::move(songExport);
    if (session->status() != AssetExportSessionStatus::Completed)
        return musicFailed("export failed: " + session->error(),
                           session->status() == AssetExportSessionStatus::Cancelled);
    Log::line(session->outputURL().path());
    audioUrl = session->outputURL();
    musicChanged = true;
    const Url silent = AudioExport::silentCopyURL();
    if (silent.isEmpty()) return musicFailed("There is no documents folder to write the movie into.");
    mutableVideoURL = silent;
    runMusicStep(AudioExport::exportVideoTrackOnly(videoURL, silent), &VideoViewController::silentCopyMade);
}

void VideoViewController::silentCopyMade() {
    const Url merged = AudioExport::mergedMovieURL();
    if (merged.isEmpty()) return musicFailed("There is no documents folder to write the movie into.");
    runMusicStep(AudioExport::mergeSongIntoMovie(mutableVideoURL, audioUrl, merged),
                 &VideoViewController::songMerged);
}

void VideoViewController::songMerged() {
    ProgressHud::dismiss();
    Log::line("finished");
    playMovie(AudioExport::mergedMovieURL(), false);
}

void VideoViewController::runMusicStep(std::unique_ptr<MediaJob> job, void (VideoViewController::*next)()) {
    musicJob = std::move(job);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    musicJob->onFinished = [weakSelf, next](const MediaJob&) {
        dispatch::main([weakSelf, next] {
            auto self = std::static_pointer_cast<VideoViewController>(weakSelf.lock());
            if (!self || !self->musicJob) return;
            const std::unique_ptr<MediaJob> finished = std::move(self->musicJob);
            if (finished->status() == MediaJob::Status::Completed)
                (self.get()->*next)();
            else
                self->musicFailed(finished->title() + " failed: " + finished->error(),
                                  finished->status() == MediaJob::Status::Cancelled);
        });
    };
    musicJob->start();
    ProgressHud::showJob("Please wait..", *musicJob);
}

void VideoViewController::musicFailed(const QString& reason, bool cancelled) {
    ProgressHud::dismiss();
    Log::line(reason);
    if (cancelled) return; // the user stopped it and needs no message
    auto alert = Alert::alertWithTitle("The song could not be used", reason);
    alert->addAction({"OK", Alert::Style::Cancel, {}});
    Alert::present(*this, std::move(alert));
}

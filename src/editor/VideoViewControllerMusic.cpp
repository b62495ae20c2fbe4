// The editor's music: presenting the music screen and taking the song it hands
// back (a catalogue song, or a song file of the user's own once it proves to
// decode). The slideshow plays with the song before it becomes the greeting's;
// a render that fails or is cancelled keeps the song there was.
#include "MusicCatViewController.h"
#include "VideoViewController.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioExport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Storyboard.h"

namespace {
constexpr auto songFailedTitle = "The song could not be used";
} // namespace

void VideoViewController::showMusicScreen() {
    auto music = Storyboard::instantiateAs<MusicCatViewController>("MusicCatViewController");
    music->modalPresentationStyle = ModalPresentationCurrentContext;
    music->delegate = std::static_pointer_cast<VideoViewController>(shared_from_this());
    presentViewController(std::move(music), true);
}

void VideoViewController::sendSelectedSong(const QString& song) {
    Greeting candidate = greeting;
    candidate.song = song;
    candidate.songFile.clear();
    showSlideshow(candidate, false, songFailedTitle);
}

void VideoViewController::sendLibrarySong(const Url& song) {
    if (song.isEmpty()) return musicFailed("The song has no file.");
    // A song that does not decode is refused before anything is rendered.
    if (const Done usable = AudioExport::checkSong(song); !usable) return musicFailed(usable.error());
    Greeting candidate = greeting;
    candidate.songFile = song.path();
    showSlideshow(candidate, false, songFailedTitle);
}

void VideoViewController::musicFailed(const QString& reason) {
    Log::line(reason);
    auto alert = Alert::alertWithTitle(songFailedTitle, reason);
    alert->addAction({"OK", Alert::Style::Cancel, {}});
    Alert::present(*this, std::move(alert));
}

/*
 * Opens the music screen and turns each of its answers into a changed copy of the greeting for
 * showSlideshow. The editor's own greeting is not altered here.
 */
#include "MusicPanel.h"

#include "MusicCatViewController.h"
#include "VideoViewController.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioExport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Storyboard.h"

namespace {
constexpr auto songFailedTitle = "The song could not be used";
} // namespace

void MusicPanel::showMusicScreen() {
    auto music = Storyboard::instantiateAs<MusicCatViewController>("MusicCatViewController");
    music->modalPresentationStyle = ViewController::ModalPresentationCurrentContext;
    // The delegate is a weak reference to this object, which must therefore be owned by a
    // shared_ptr when this is called.
    music->delegate = shared_from_this();
    // Set before presenting, because loadView copies the value into the switch.
    music->cutToBeat = editor.greeting.cutToBeat;
    shown = music;
    editor.presentViewController(std::move(music), true);
}

void MusicPanel::sendSelectedSong(const QString& song) {
    Greeting candidate = editor.greeting;
    if (auto music = shown.lock()) candidate.cutToBeat = music->cutToBeat;
    candidate.song = song;
    // Cleared so that a file of the user's own chosen earlier does not remain beside the catalogue
    // song.
    candidate.songFile.clear();
    editor.showSlideshow(candidate, false, songFailedTitle);
}

void MusicPanel::sendLibrarySong(const Url& song) {
    if (song.isEmpty()) return musicFailed("The song has no file.");
    // A song that does not decode is refused before anything is rendered.
    if (const Done usable = AudioExport::checkSong(song); !usable) return musicFailed(usable.error());
    Greeting candidate = editor.greeting;
    // The switch is read only while the music screen still exists; otherwise the greeting's own
    // value stays.
    if (auto music = shown.lock()) candidate.cutToBeat = music->cutToBeat;
    candidate.songFile = song.path();
    editor.showSlideshow(candidate, false, songFailedTitle);
}

void MusicPanel::sendCutToBeat(bool on) {
    Greeting candidate = editor.greeting;
    candidate.cutToBeat = on;
    editor.showSlideshow(candidate, false, songFailedTitle);
}

void MusicPanel::musicFailed(const QString& reason) {
    Log::line(reason);
    auto alert = Alert::alertWithTitle(songFailedTitle, reason);
    alert->addAction({"OK", Alert::Style::Cancel, {}});
    Alert::present(editor, std::move(alert));
}

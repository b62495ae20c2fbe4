#pragma once
// The MUSIC panel: the music screen presented over the editor, and the song it hands back (a
// catalogue song, or a song file of the user's own once it proves to decode). The slideshow plays
// with the song before it becomes the greeting's; a render that fails or is cancelled keeps the
// song there was.
#include "MyDataSendingDelegateProtocol.h"

#include <memory>

class MusicCatViewController;
class VideoViewController;

class MusicPanel : public MyDataSendingDelegateProtocol, public std::enable_shared_from_this<MusicPanel> {
  public:
    explicit MusicPanel(VideoViewController& editor) : editor(editor) {}

    // Presents the music screen, which hands its song back here.
    void showMusicScreen();
    void sendSelectedSong(const QString& song) override;
    void sendLibrarySong(const Url& song) override;
    void sendCutToBeat(bool on) override;

  private:
    // Unless the user cancelled, tells them why the song could not be used; the song stays.
    void musicFailed(const QString& reason);
    VideoViewController& editor;
    std::weak_ptr<MusicCatViewController> shown; // the music screen, while it is up
};

#pragma once
// What the music screen hands back to the screen that presented it (the editor).
#include "platform/foundation/Url.h"

#include <QString>

class MyDataSendingDelegateProtocol {
  public:
    virtual ~MyDataSendingDelegateProtocol() = default;
    // A catalogue song, by its resource name (empty when none was tapped).
    virtual void sendSelectedSong(const QString& song) = 0;
    // A song file of the user's own, to lay under the current movie.
    virtual void sendLibrarySong(const Url& song) = 0;
    // The "Cut to the beat" switch changed while no song was chosen.
    virtual void sendCutToBeat(bool on) = 0;
};

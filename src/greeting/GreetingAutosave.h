#pragma once
// The greeting being made, kept on disk after every change so that quitting or a
// crash loses nothing: one project file in the app's data folder, written whole
// (temporary file, then rename). It is removed once the greeting is finished
// (saved to the Videos folder or shared); while it is there the home screen offers
// to continue it.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QString>
#include <QStringList>

namespace GreetingAutosave {

// $XDG_DATA_HOME/wishreel/unfinished-greeting.json
QString path();
bool exists();

Done save(const Greeting& greeting);
// The greeting is finished: nothing is left to continue.
void finish();

struct Restored {
    Greeting greeting;
    QStringList vanished; // the photo (and song) files named in the autosave that are gone
};
// The unfinished greeting. Photos whose files have gone are left out (an own song that
// has gone gives way to the catalogue's first song), and named in `vanished`. A file
// that cannot be read, or whose photos are all gone, is moved aside (never deleted:
// the person may want it) and the failure says why and where it went.
Result<Restored> restore();

} // namespace GreetingAutosave

#pragma once
// What the player needs of one mpv event, copied out of mpv's buffer so the
// event can travel from the thread that waits on mpv to the GUI thread.
#include <cstdint>
#include <optional>
#include <string>

struct mpv_event;
struct mpv_handle;

struct PlayerEvent {
    enum class Kind { CommandReply, StartFile, FileLoaded, EndFile, PlaybackRestart, PropertyChange, Other };

    Kind kind = Kind::Other;
    uint64_t replyUserdata = 0;
    int error = 0;
    // The playlist entry a file event is about, or that a load command created.
    int64_t entryId = -1;
    bool endedWithError = false;
    std::string property;
    std::optional<double> number;
    std::optional<bool> flag;

    // Copies `event`; a loaded file also gets its duration (as `number`), read while still on
    // the waiting thread because reading it may wait for mpv's core.
    static PlayerEvent copy(mpv_handle* mpv, const mpv_event& event);
};

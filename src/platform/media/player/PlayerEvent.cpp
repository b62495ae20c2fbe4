/*
 * Turns an mpv event into a value that can be queued to another thread. mpv owns the event and its
 * data only until the next wait, so whatever the player needs is copied out here, on the event
 * thread. Fields an event does not carry keep their defaults.
 */
#include "platform/media/player/PlayerEvent.h"

#include <mpv/client.h>
#include <string_view>

namespace {

// Finds the playlist entry a load command created. Replies without such a field, such as a seek's,
// give -1, and the player then keeps the entry id it already expects.
int64_t createdEntryId(const mpv_event_command& reply) {
    if (reply.result.format != MPV_FORMAT_NODE_MAP) return -1;
    const mpv_node_list* fields = reply.result.u.list;
    for (int i = 0; i < fields->num; ++i)
        if (std::string_view(fields->keys[i]) == "playlist_entry_id" &&
            fields->values[i].format == MPV_FORMAT_INT64)
            return fields->values[i].u.int64;
    return -1;
}

} // namespace

PlayerEvent PlayerEvent::copy(mpv_handle* mpv, const mpv_event& event) {
    PlayerEvent copied;
    copied.replyUserdata = event.reply_userdata;
    copied.error = event.error;
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        copied.kind = Kind::CommandReply;
        if (event.error >= 0)
            copied.entryId = createdEntryId(*static_cast<const mpv_event_command*>(event.data));
        break;
    case MPV_EVENT_START_FILE:
        copied.kind = Kind::StartFile;
        copied.entryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED: {
        copied.kind = Kind::FileLoaded;
        double duration = 0;
        // Read here because the call may block, which the GUI thread must not; on failure the
        // number stays as it was.
        if (mpv_get_property(mpv, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0) copied.number = duration;
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        copied.kind = Kind::EndFile;
        copied.entryId = end->playlist_entry_id;
        copied.endedWithError = end->reason == MPV_END_FILE_REASON_ERROR;
        // The reason a file failed is in the event's own data, so it replaces the general error
        // copied above.
        copied.error = end->error;
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        copied.kind = Kind::PlaybackRestart;
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        copied.kind = Kind::PropertyChange;
        copied.property = property->name;
        // An unavailable property arrives with no format and no value, so the format is checked
        // before the data is read.
        if (property->format == MPV_FORMAT_DOUBLE)
            copied.number = *static_cast<const double*>(property->data);
        if (property->format == MPV_FORMAT_FLAG) copied.flag = *static_cast<const int*>(property->data) != 0;
        break;
    }
    default:
        break;
    }
    return copied;
}

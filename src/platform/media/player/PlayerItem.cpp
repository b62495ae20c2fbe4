/*
 * Keeps status, duration and error in step: each outcome overwrites whatever an earlier one left.
 */
#include "platform/media/player/PlayerItem.h"

void PlayerItem::markReady(MediaTime duration) {
    status_ = Status::ReadyToPlay;
    duration_ = duration;
    error_.clear();
}

void PlayerItem::markFailed(QString error) {
    status_ = Status::Failed;
    duration_ = MediaTime();
    error_ = std::move(error);
}

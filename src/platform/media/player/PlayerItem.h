#pragma once
// A movie to play: its file location, and what the player learnt when it
// loaded it (readiness, duration, the error of a file that cannot be played).
#include "platform/foundation/MediaTime.h"
#include "platform/foundation/Url.h"

#include <QString>
#include <memory>

class PlayerItem {
  public:
    enum class Status { Unknown, ReadyToPlay, Failed };

    explicit PlayerItem(Url url) : url_(std::move(url)) {}
    static std::shared_ptr<PlayerItem> create(const Url& url) { return std::make_shared<PlayerItem>(url); }

    const Url& url() const { return url_; }
    // A quarter-turn rotation (0, 90, 180 or 270 degrees clockwise) the movie's display
    // matrix asks for; the player turns the decoded pictures by it itself, because
    // libmpv's software renderer cannot show a turned movie.
    int rotationDegrees = 0;
    Status status() const { return status_; }
    // Invalid until the player has loaded the movie.
    MediaTime duration() const { return duration_; }
    // Why the movie could not be played (empty unless Failed).
    const QString& error() const { return error_; }

  private:
    friend class Player;
    void markReady(MediaTime duration);
    void markFailed(QString error);

    Url url_;
    Status status_ = Status::Unknown;
    MediaTime duration_;
    QString error_;
};

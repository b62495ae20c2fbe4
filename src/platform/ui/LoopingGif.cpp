/*
 * Plays a GIF for a host widget and passes its frames to a callback. play drops the previous
 * movie, shows frame 0 and leaves starting to followHost. The host's Show and Hide events lead
 * there again, so playback follows its visibility.
 */
#include "LoopingGif.h"

#include "platform/foundation/Bundle.h"

#include <QEvent>
#include <QMovie>
#include <QWidget>

LoopingGif::LoopingGif(QWidget* host, FrameSetter show) : QObject(host), host_(host), show_(std::move(show)) {
    host_->installEventFilter(this);
}

LoopingGif::~LoopingGif() = default;

bool LoopingGif::play(const QString& name) {
    stop();
    const Url file = name.isEmpty() ? Url() : Bundle::urlForResource(name, "gif");
    if (file.isEmpty()) return false;
    auto movie = std::make_unique<QMovie>(file.path());
    if (!movie->isValid() || !movie->jumpToFrame(0)) return false;
    // The file's own loop count may end the animation; the preview loops for good.
    QObject::connect(movie.get(), &QMovie::finished, this, [this] {
        if (movie_) movie_->start();
    });
    // The handler reads movie_, so it is connected only after jumpToFrame(0), while movie_ is
    // still empty. The first frame is therefore shown by hand below.
    QObject::connect(movie.get(), &QMovie::frameChanged, this, [this] { show_(movie_->currentImage()); });
    movie_ = std::move(movie);
    name_ = name;
    show_(movie_->currentImage());
    followHost();
    return true;
}

void LoopingGif::stop() {
    movie_.reset();
    name_.clear();
    show_(QImage());
}

void LoopingGif::followHost() {
    if (!movie_) return;
    const bool visible = host_->isVisible();
    // A movie at rest is started; a running or paused one only has its pause switched, so it
    // resumes where it stood.
    if (visible && movie_->state() == QMovie::NotRunning)
        movie_->start();
    else if (movie_->state() != QMovie::NotRunning)
        movie_->setPaused(!visible);
}

bool LoopingGif::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) followHost();
    return false;
}

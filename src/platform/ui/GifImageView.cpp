/*
 * Hands each frame that LoopingGif passes to its callback on to setImage(), leaving scaling and
 * painting to ImageView.
 */
#include "GifImageView.h"

#include "LoopingGif.h"

GifImageView::GifImageView(QWidget* parent)
    : ImageView(parent), gif_(new LoopingGif(this, [this](const QImage& frame) { setImage(frame); })) {}

bool GifImageView::setGifNamed(const QString& name) {
    return gif_->play(name);
}

QString GifImageView::gifName() const {
    return gif_->name();
}

#pragma once
// An image view that shows a GIF resource of the bundle animating in a loop,
// and nothing when there is no such resource. What it draws at any moment is
// its current frame, so snapshots of it show the frame on screen.
#include "ImageView.h"

class LoopingGif;

class GifImageView : public ImageView {
  public:
    explicit GifImageView(QWidget* parent = nullptr);

    // Shows the GIF resource `name` (an empty name clears the view); answers whether one was found.
    bool setGifNamed(const QString& name);
    // The GIF resource shown; empty when the view shows none.
    QString gifName() const;

  private:
    LoopingGif* gif_;
};

#pragma once
// A GIF89a encoder: one global palette shared by all frames (255 colours plus a
// transparent index), LZW-compressed frames, a fixed frame delay and the
// NETSCAPE2.0 extension that loops forever. Output depends only on the input.
#include <QImage>
#include <QList>
#include <QString>

struct GifAnimation {
    QList<QImage> frames; // same size each; alpha below a threshold becomes transparent
    int delayCentiseconds = 5;
    bool dither = false; // ordered dithering, for opaque pictures with soft gradients
    // Soft alpha becomes an ordered pattern of opaque and clear pixels (as much
    // cover as the alpha asks for) instead of a hard cut at the threshold.
    bool ditherTransparency = false;
};

// Writes the animation; false when the file cannot be written or there are no frames.
bool writeGif(const GifAnimation& animation, const QString& path);

#pragma once
// Small test movies written through the FFmpeg libraries: 64 × 48 at 30 fps,
// the left half one colour per second, the right half a grey level that
// counts frames (4 × frame index), so a picture tells which frame it is.
#include <QColor>
#include <QString>
#include <vector>

constexpr int kFixtureFps = 30;

// Writes one second per colour; returns false when the movie could not be written.
bool writeFixtureMovie(const QString& path, const std::vector<QColor>& colourPerSecond);

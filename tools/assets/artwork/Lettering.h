#pragma once
// Lettering for the artwork: catalogue fonts and outlined text fitted into a box.
#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QRectF>

namespace Lettering {
// The bundled font standing for a catalogue font name, at a pixel size.
QFont font(const char* catalogueName, int pixelSize);
// Draws `text` (lines split at '\n', centred) in the middle of `box`, shrunk to fit it: first a stroke of
// `strokeWidth` (none when 0), then the fill. Returns the rectangle the letters cover.
QRectF draw(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QBrush& fill,
            const QColor& stroke = Qt::white, double strokeWidth = 0,
            Qt::Alignment alignment = Qt::AlignCenter);
} // namespace Lettering

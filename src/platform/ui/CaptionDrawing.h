#pragma once
// How a caption looks and how it is drawn: text shaped by Qt's text layout
// (kerning, letter and line spacing, word wrap), filled and outlined as glyph
// paths, over an optional background, with a blurred shadow. Everything is
// drawn as vectors, so a caption painted at any scale (the preview, a scale-3
// snapshot, a 1080-pixel movie) stays sharp. Used by the editor's caption
// label and by the command line alike.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

struct CaptionStyle {
    QFont font; // at the caption's point size
    QColor textColor = Qt::white;
    QColor strokeColor = Qt::white;
    // Outline thickness in percent of the point size; a negative value draws
    // the outline over the filled text (0: no outline).
    double strokeWidth = 0;
    QColor shadowColor = Qt::black;
    QPointF shadowOffset{0, -3};
    double shadowOpacity = 0; // 0: no shadow
    double shadowBlur = 3;    // points
    QColor backgroundColor = Qt::transparent;
    double letterSpacing = 0; // points added after each character
    double lineSpacing = 0;   // points added between lines
    Qt::Alignment alignment = Qt::AlignHCenter;
    double opacity = 1; // of the whole caption, background included
};

namespace CaptionDrawing {

// The height the text takes when wrapped at word boundaries to `width` in `font`.
double measureTextHeight(const QString& text, const QFont& font, double width);

// The point size the caption is drawn at inside `box`: its own, shrunk until
// the wrapped text fits the box (never grown).
double fittedPointSize(const QString& text, const CaptionStyle& style, QSizeF box);

// Draws the caption in `box`: the background fills the box, the text is
// wrapped to its width, aligned across it and centred vertically.
void draw(QPainter& painter, const QRectF& box, const QString& text, const CaptionStyle& style);

} // namespace CaptionDrawing

/*
 * Finds fonts by catalogue name and paints text as outline paths instead of ordinary text, so that
 * it can be measured, shrunk and stroked exactly. font supplies the face, and draw collects the
 * lines into one path, fits it into the box and paints it.
 */
#include "Lettering.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <mutex>

namespace Lettering {

QFont font(const char* catalogueName, int pixelSize) {
    // The 12 does not matter, as the pixel size set next replaces it; an unknown name falls back
    // to the default font.
    QFont font = Fonts::fontWithName(catalogueName, 12).value_or(QFont());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QRectF draw(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QBrush& fill,
            const QColor& stroke, double strokeWidth, Qt::Alignment alignment) {
    // Lines are centred under each other. Outlines are taken one text at a time:
    // glyph outlines read from a shared font face differ when threads race on it.
    static std::mutex outlineMutex;
    std::unique_lock lock(outlineMutex);
    QPainterPath path;
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QPainterPath line;
        line.addText(0, 0, font, lines[i]);
        path.addPath(line.translated(-line.boundingRect().center().x(), i * metrics.height() * 0.92));
    }
    // From here on only the local path is used, so other threads may read outlines while this one
    // paints.
    lock.unlock();
    QRectF bounds = path.boundingRect();
    // The stroke reaches half its width beyond each side of the letters, so a stroke of 16 leaves
    // 604 of a 620-pixel box. The limit of 1.0 means short text is not enlarged.
    double room = strokeWidth;
    double scale =
        std::min({1.0, (box.width() - room) / bounds.width(), (box.height() - room) / bounds.height()});
    QTransform placed;
    const double x =
        alignment & Qt::AlignLeft ? box.left() + bounds.width() * scale / 2 + room / 2 : box.center().x();
    placed.translate(x, box.center().y());
    placed.scale(scale, scale);
    // Qt applies these steps last to first: the text is centred on the origin, scaled, then moved
    // into the box. Mapping the path, not the painter, keeps the stroke width and a gradient fill
    // unscaled.
    placed.translate(-bounds.center().x(), -bounds.center().y());
    QPainterPath letters = placed.map(path);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke goes first, so the fill covers its inner half and the letters keep their full
    // weight.
    if (strokeWidth > 0) {
        p.setPen(QPen(stroke, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(stroke);
        p.drawPath(letters);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(letters);
    p.restore();
    return letters.boundingRect();
}

} // namespace Lettering

// Draws contact sheets of the generated overlays so that a person can look at
// them: frames and glitter over a sample photo, theme frames on a dark panel,
// every lookup image applied to a sample photo, and every thumbnail strip.
// Usage: wishreel_overlay_sheets RESOURCES_DIR OUTPUT_DIR
#include "Backdrops.h"
#include "LookupImage.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <cstdio>

namespace {

struct Tile {
    QImage image;
    QString label;
};

// Fills the sheet row by row. A tile is stretched to a square of cell pixels whatever its own
// proportions, with its label in the strip below.
QImage sheet(const QList<Tile>& tiles, int columns, int cell) {
    // The row count is rounded up: 33 tiles in 6 columns give (33 + 5) / 6 = 6 rows, the last one
    // holding 3 tiles.
    const int rows = int((tiles.size() + columns - 1) / columns), labelHeight = 22, gap = 8;
    QImage out(columns * (cell + gap) + gap, rows * (cell + labelHeight + gap) + gap, QImage::Format_RGB32);
    out.fill(QColor(40, 40, 46));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < tiles.size(); ++i) {
        QRect box(gap + (i % columns) * (cell + gap), gap + (i / columns) * (cell + labelHeight + gap), cell,
                  cell);
        p.drawImage(box, tiles[i].image);
        p.setPen(Qt::white);
        p.drawText(QRect(box.left(), box.bottom(), cell, labelHeight), Qt::AlignCenter, tiles[i].label);
    }
    return out;
}

QImage over(const QImage& base, const QImage& overlay) {
    // The base is resized to the overlay and not the other way round, so the overlay keeps its own
    // pixels and one photo serves overlays of different sizes.
    QImage out = base.scaled(overlay.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the image is returned.
    QPainter(&out).drawImage(0, 0, overlay);
    return out;
}

QImage frameOf(const QString& path, int index) {
    QImageReader reader(path);
    QImage frame;
    // The reader steps forward through the animation, so index 0 takes one read and index 13 takes
    // fourteen. If the last read fails, the result is a null image.
    for (int i = 0; i <= index; ++i)
        frame = reader.read();
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need the application object to exist first. It also removes the options Qt recognises
    // from argc, so the arguments are counted after it.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    auto load = [&in](const QString& name) { return QImage(in + '/' + name); };
    const QImage photo = backdrops::birthdayCake(1080);
    const QImage beach = backdrops::sunsetBeach(300);

    QList<Tile> frames, frameThumbs, glitter, glitterThumbs, lookups, transitions, themes;
    // The upper bounds of these loops restate how many numbered pictures of each kind there are,
    // so they have to change along with the sets.
    for (int i = 1; i <= 33; ++i) {
        frames.push_back({over(photo, load(QString("frame%1.png").arg(i))), QString("frame%1").arg(i)});
        frameThumbs.push_back({load(QString("frameThumb%1.png").arg(i)), QString("frameThumb%1").arg(i)});
    }
    for (int i = 1; i <= 16; ++i) {
        glitter.push_back({over(photo, load(QString("glitter%1.png").arg(i))), QString("glitter%1").arg(i)});
        glitterThumbs.push_back(
            {load(QString("glitterThumbs%1.png").arg(i)), QString("glitterThumbs%1").arg(i)});
    }
    for (int i = 1; i <= 32; ++i)
        lookups.push_back({lookup::apply(load(QString("BD%1.png").arg(i)), beach), QString("BD%1").arg(i)});
    // "None" stands outside the numbering, so it is added by hand and brings the sheet to 41
    // tiles.
    transitions.push_back({load("None.png"), "None"});
    for (int i = 1; i <= 40; ++i)
        transitions.push_back({load(QString("trans%1.png").arg(i)), QString("trans%1").arg(i)});
    // Six themes at two frames each make twelve tiles, two full rows of six, so the six pictures
    // added by the next loop form a row of their own.
    for (const char* name : {"Rain", "Coffetti", "Comic", "Cracker", "Pixel polly", "Snowfall"})
        for (int frame : {0, 13})
            themes.push_back({over(backdrops::darkCard(540), frameOf(in + '/' + name + ".gif", frame)),
                              QString("%1 #%2").arg(name).arg(frame)});
    for (const char* name : {"Rain1", "Confetti1", "Comic1", "Cracker1", "polly1", "Snowfall1"})
        themes.push_back({frameOf(in + '/' + name + ".gif", 3), name});

    sheet(frames, 6, 260).save(out + "/frames.png");
    sheet(frameThumbs, 9, 98).save(out + "/frameThumbs.png");
    sheet(glitter, 4, 300).save(out + "/glitter.png");
    sheet(glitterThumbs, 8, 98).save(out + "/glitterThumbs.png");
    sheet(lookups, 8, 180).save(out + "/lookups.png");
    sheet(transitions, 7, 196).save(out + "/transitions.png");
    sheet(themes, 6, 270).save(out + "/themes.png");
    return 0;
}

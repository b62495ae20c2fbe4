// Renders contact sheets of the generated artwork for a person to look at:
// stickers with their names, icons on dark and light grounds, tiles and
// backgrounds, sample photos, and a specimen of every font alias.
//
//   wishreel-artwork-sheets <resources> <output folder>
#include "platform/ui/Fonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

namespace {

// One output image: `file` is the name it is saved under and `names` are the resources shown,
// without extension. `cell` is the side in pixels of the square picture area; the caption strip
// below comes on top of that. `ground` also decides the caption colour and whether a checkerboard
// is drawn.
struct Sheet {
    QString file;
    QStringList names;
    int cell;
    int columns;
    QColor ground;
};

// PNG is tried before JPEG, so a PNG wins where both exist. A null image means that neither could
// be read, which renderSheet shows as a red cell.
QImage loadResource(const QString& dir, const QString& name) {
    for (const char* ext : {"png", "jpg"}) {
        QImage image(dir + '/' + name + '.' + ext);
        if (!image.isNull()) return image;
    }
    return {};
}

// Squares are cut to `r`, so a cell that is no multiple of 16 still ends cleanly: a 150 pixel cell
// gets nine full squares and one of 6 pixels. The colour alternates because each step of 16 raises
// x / 16 or y / 16 by exactly one.
void drawChecker(QPainter& p, const QRect& r) {
    for (int y = r.top(); y < r.bottom(); y += 16)
        for (int x = r.left(); x < r.right(); x += 16)
            p.fillRect(QRect(x, y, 16, 16) & r, ((x / 16 + y / 16) % 2) ? QColor(225, 225, 230) : Qt::white);
}

QImage renderSheet(const QString& dir, const Sheet& sheet) {
    const int label = 28, pad = 12;
    // Rounds up so that a part-filled last row gets its space: 126 names in 12 columns give 137 /
    // 12 = 11 rows. An empty list gives no rows, leaving just a strip of padding.
    const int rows = int((sheet.names.size() + sheet.columns - 1) / sheet.columns);
    QImage out(sheet.columns * (sheet.cell + pad) + pad, rows * (sheet.cell + label + pad) + pad,
               QImage::Format_RGB32);
    out.fill(sheet.ground);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont("DejaVu Sans", 11));
    for (int i = 0; i < sheet.names.size(); ++i) {
        // With 12 columns and a 150 pixel cell, index 13 is column 1 of row 1: left 12 + 162 =
        // 174, top 12 + 190 = 202.
        QRect cell(pad + (i % sheet.columns) * (sheet.cell + pad),
                   pad + (i / sheet.columns) * (sheet.cell + label + pad), sheet.cell, sheet.cell);
        // The checkerboard makes transparent areas visible on white; other grounds show through
        // the picture directly.
        if (sheet.ground == Qt::white) drawChecker(p, cell);
        QImage image = loadResource(dir, sheet.names[i]);
        QString caption = sheet.names[i];
        // A missing picture keeps its place in the grid, so the cells after it do not move.
        if (image.isNull()) {
            p.fillRect(cell, Qt::red);
            caption += " MISSING";
        } else {
            // Small pictures are enlarged to the cell as well, so the caption gives the real pixel
            // size.
            QSize size = image.size().scaled(cell.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2), size), image);
            caption += QString(" %1×%2").arg(image.width()).arg(image.height());
        }
        // Keeps the caption readable on its ground: QColor(70, 110, 150) has lightness 110 and so
        // gets white text.
        p.setPen(sheet.ground.lightness() > 128 ? Qt::black : Qt::white);
        p.drawText(QRect(cell.left(), cell.bottom() + 2, cell.width(), label),
                   Qt::AlignHCenter | Qt::AlignTop, caption);
    }
    return out;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

QImage fontSpecimen() {
    const int line = 54;
    QImage out(1400, int(Fonts::aliases.size()) * line + 20, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing);
    int y = 10;
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        QString name = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
        p.setPen(Qt::darkGray);
        p.setFont(QFont("DejaVu Sans", 10));
        p.drawText(QRect(10, y, 330, line), Qt::AlignVCenter,
                   name + " → " + QString::fromLatin1(alias.family.data()));
        // The label was already drawn in a plain font, so an alias that cannot be loaded is still
        // named beside the red note.
        std::optional<QFont> font = Fonts::fontWithName(name, 26);
        p.setPen(QColor(84, 37, 222));
        if (font) {
            p.setFont(*font);
            // The sample mixes Polish, Turkish, Hungarian, Cyrillic and Vietnamese letters, so a
            // face lacking one of them stands out.
            p.drawText(QRect(350, y, 1040, line), Qt::AlignVCenter,
                       QString::fromUtf8("Happy Birthday, Emma! Łukasz Şükrü Ő Жанна Việt"));
        } else {
            p.setPen(Qt::red);
            p.drawText(QRect(350, y, 1040, line), Qt::AlignVCenter, "NOT LOADED");
        }
        y += line;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used or text drawn.
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: wishreel-artwork-sheets <resources> <output folder> [sticker prefix]\n");
        return 2;
    }
    const QString dir = argv[1], out = argv[2];
    // QImage::save does not create folders, so the output folder has to come first.
    QDir().mkpath(out);
    QStringList stickers = numbered("Bday", 26) + numbered("Cards", 13) + numbered("crackers", 29) +
                           numbered("Love", 20) + numbered("quotes", 20) + numbered("summer", 18);
    // Seven names to a row match the seven columns of the icon sheets, so each of the first seven
    // icons sits right above its counterpart ending in 1.
    QStringList icons = {"slideshowBtn", "frames",        "theme",   "music",    "filter",      "sticker",
                         "text",         "slideshowBtn1", "frames1", "theme1",   "music1",      "filter1",
                         "sticker1",     "text1",         "playBtn", "pauseBtn", "thumbCircle", "Close",
                         "Rotate",       "Flip",          "playIcon"};
    QStringList thumbs = {"bdayThumbs", "cardThumb",  "crackerThumb",
                          "loveThumb",  "quoteThumb", "summerThumb"};
    QStringList tiles = {"My Music", "Birthday", "Acoustic", "Cinematic", "Electronica", "Pop", "Urban"};
    const Sheet sheets[] = {
        {"stickers.png", stickers, 150, 12, Qt::white},
        {"stickers-on-photo.png", stickers.mid(0, 48), 150, 12, QColor(70, 110, 150)},
        {"thumbs.png", thumbs, 160, 6, QColor(245, 245, 248)},
        {"icons-dark.png", icons, 90, 7, QColor(30, 27, 46)},
        {"icons-light.png", icons, 90, 7, Qt::white},
        {"tiles.png", tiles, 360, 2, Qt::white},
        {"backgrounds.png", {"homebg", "homebgX"}, 600, 2, Qt::black},
        {"samples.png", numbered("sample", 6), 500, 3, Qt::white},
    };
    for (const Sheet& sheet : sheets)
        renderSheet(dir, sheet).save(out + '/' + sheet.file);
    if (argc > 3) {
        // The third argument is a regular expression anchored at the start: "Bday1" picks Bday1
        // and Bday10 to Bday19.
        QStringList picked = stickers.filter(QRegularExpression('^' + QString(argv[3])));
        renderSheet(dir, {"picked.png", picked, 240, 6, Qt::white}).save(out + "/picked.png");
        renderSheet(dir, {"picked-dark.png", picked, 240, 6, QColor(40, 60, 80)})
            .save(out + "/picked-dark.png");
    }
    fontSpecimen().save(out + "/fonts.png");
    return 0;
}

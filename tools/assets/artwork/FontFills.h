#pragma once
// The faces of Debian's font packages (fonts-bebas-neue, fonts-comic-neue,
// fonts-comfortaa, fonts-sil-andika) that lend a bundled face the letters of European names its
// own npm package lacks (Latin Extended, Vietnamese, Cyrillic), first to last:
// the same design where Debian has it, then a face of like shape and weight.
// merge-font-subsets.py copies what the face still lacks from each in turn.
#include <QHash>
#include <QString>
#include <QStringList>

namespace FontFills {

// The lenders of the bundled face `fontFile` ("chewy-latin-400-normal.woff2"); none for most faces.
inline QStringList facesFor(const QString& fontFile) {
    const QString comicNeue = "/usr/share/fonts/opentype/comic-neue/ComicNeue-";
    const QString comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-";
    const QString andika = "/usr/share/fonts/truetype/andika/Andika-";
    const QString bebasNeue = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-";
    const QHash<QString, QStringList> lenders = {
        // Debian's release of the same design has Cyrillic; its Bold is the classic weight.
        {"bebas-neue-latin-400-normal.woff2", {bebasNeue + "Bold.otf"}},
        // A heavy rounded hand: Andika's bold is the nearest weight with every letter.
        {"chewy-latin-400-normal.woff2", {andika + "Bold.ttf"}},
        // Comic Neue's Debian release has its Latin Extended letters; Comfortaa's
        // rounded strokes of the same weight give the rest (slanted for the italics).
        {"comic-neue-latin-400-normal.woff2", {comicNeue + "Regular.otf", comfortaa + "Light.ttf"}},
        {"comic-neue-latin-400-italic.woff2", {comicNeue + "Italic.otf", comfortaa + "Light.ttf"}},
        {"comic-neue-latin-700-normal.woff2", {comicNeue + "Bold.otf", comfortaa + "Bold.ttf"}},
        {"comic-neue-latin-700-italic.woff2", {comicNeue + "BoldItalic.otf", comfortaa + "Bold.ttf"}},
    };
    return lenders.value(fontFile);
}

} // namespace FontFills

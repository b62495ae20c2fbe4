/*
 * Keeps both icon packages in memory as raw JSON text and indexes where each icon's object starts,
 * so that an icon is parsed only when it is asked for. The constructor loads the two sets in turn;
 * svg() then cuts one object out of the text and wraps its body in a document, which image()
 * passes to the rasteriser. A failed load leaves its message in m_error.
 */
#include "EmojiLibrary.h"

#include "SvgRaster.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Icon objects sit at a fixed depth in the package files: a line "\t\t"name": {"
// opens each one and a line "\t\t}" closes it.
const QByteArray iconStart = "\n\t\t\"";
const QByteArray iconEnd = "\n\t\t}";

// The pattern holds a single tab, so the same key inside an icon, which sits deeper, does not
// match. Only plain digits are read; a missing key or a value that does not start with a digit
// gives the fallback.
int topLevelNumber(const QByteArray& json, const QByteArray& key, int fallback) {
    const QByteArray pattern = "\n\t\"" + key + "\": ";
    qsizetype at = json.lastIndexOf(pattern);
    if (at < 0) return fallback;
    at += pattern.size();
    qsizetype end = at;
    while (end < json.size() && json[end] >= '0' && json[end] <= '9')
        ++end;
    bool ok = false;
    int value = json.mid(at, end - at).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

EmojiLibrary::EmojiLibrary(const QString& nodeModules) {
    // The && skips the second set once the first has failed, so m_error keeps the first message.
    load(m_sets[int(EmojiSet::Noto)], nodeModules + "/@iconify-json/noto/icons.json") &&
        load(m_sets[int(EmojiSet::Fluent)], nodeModules + "/@iconify-json/fluent-emoji/icons.json");
}

bool EmojiLibrary::load(IconSet& set, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = "cannot read " + path + " (run scripts/install-deps.sh to install the artwork sources)";
        return false;
    }
    set.json = file.readAll();
    for (qsizetype at = set.json.indexOf(iconStart); at >= 0; at = set.json.indexOf(iconStart, at + 1)) {
        qsizetype nameStart = at + iconStart.size();
        qsizetype nameEnd = set.json.indexOf('"', nameStart);
        if (nameEnd < 0) break;
        // Only entries whose value is an object are indexed; nameEnd + 3 is the position of the
        // opening brace.
        if (set.json.mid(nameEnd, 4) == "\": {")
            set.offsets.insert(set.json.mid(nameStart, nameEnd - nameStart), nameEnd + 3);
    }
    set.width = topLevelNumber(set.json, "width", 16);
    set.height = topLevelNumber(set.json, "height", 16);
    if (set.offsets.isEmpty()) {
        m_error = "no icons found in " + path;
        // isValid() looks at the text alone, so it must be emptied for the failure to show.
        set.json.clear();
        return false;
    }
    return true;
}

QByteArray EmojiLibrary::svg(Emoji emoji, double overhang) const {
    const IconSet& set = m_sets[int(emoji.set)];
    auto it = set.offsets.constFind(QByteArray(emoji.name));
    if (it == set.offsets.constEnd()) return {};
    qsizetype end = set.json.indexOf(iconEnd, *it);
    if (end < 0) return {};
    // The cut stops before the closing brace, which is therefore put back.
    QJsonObject icon = QJsonDocument::fromJson(set.json.mid(*it, end - *it) + "}").object();
    if (!icon.contains("body")) return {};
    int width = icon.value("width").toInt(set.width);
    int height = icon.value("height").toInt(set.height);
    // A box 128 wide at left 0 with overhang 0.2 gives a view from -25.6 that is 179.2 wide.
    const double left = icon.value("left").toInt(0) - width * overhang;
    const double top = icon.value("top").toInt(0) - height * overhang;
    const double viewWidth = width * (1 + 2 * overhang), viewHeight = height * (1 + 2 * overhang);
    // The body goes in last, so a percent sign followed by a digit inside it is not taken for a
    // placeholder.
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "viewBox=\"%1 %2 %3 %4\" width=\"%3\" height=\"%4\">%5</svg>")
        .arg(left)
        .arg(top)
        .arg(viewWidth)
        .arg(viewHeight)
        .arg(icon.value("body").toString())
        .toUtf8();
}

QImage EmojiLibrary::image(Emoji emoji, int pixels, double overhang) const {
    QByteArray document = svg(emoji, overhang);
    const int side = int(std::lround(pixels * (1 + 2 * overhang)));
    return document.isEmpty() ? QImage() : SvgRaster::render(document, QSize(side, side));
}

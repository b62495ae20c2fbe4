#pragma once
// The vector emoji art of the pinned iconify packages: each icon's SVG body is
// assembled into a document and rasterised on demand.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

enum class EmojiSet { Noto, Fluent };

struct Emoji {
    EmojiSet set;
    const char* name;
};

class EmojiLibrary {
  public:
    // Reads both icon sets from the npm package folder; isValid() tells whether they were found.
    explicit EmojiLibrary(const QString& nodeModules);
    bool isValid() const { return !m_sets[0].json.isEmpty() && !m_sets[1].json.isEmpty(); }
    QString error() const { return m_error; }

    // The icon as a complete SVG document; empty for an unknown name. Some icons
    // reach out of their box (a hat, a fin, a plume): `overhang` widens the view
    // by that fraction of the box on every side so that such parts stay whole.
    QByteArray svg(Emoji emoji, double overhang = 0) const;
    // The icon's box rendered into a transparent square of `pixels`, grown by the
    // overhang on every side (the icon keeps its scale); a null image for an unknown name.
    QImage image(Emoji emoji, int pixels, double overhang = 0) const;

  private:
    struct IconSet {
        QByteArray json;
        QHash<QByteArray, qsizetype> offsets; // icon name -> offset of its object
        int width = 0;
        int height = 0;
    };
    bool load(IconSet& set, const QString& path);

    IconSet m_sets[2];
    QString m_error;
};

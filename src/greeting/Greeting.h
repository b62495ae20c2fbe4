#pragma once
// A greeting as the person made it: every choice of the editor in one plain
// value. The editor edits it, the command line builds it from its options or
// reads it from a project file, and the one renderer (GreetingRender) turns it
// into a movie. Nothing here touches a file or a widget.
//
// Geometry is independent of the movie's pixel size: a centre is given in
// fractions of the picture's width and height (0,0 top left), every length in
// fractions of the picture's shorter side. Angles are degrees, clockwise.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

struct Greeting {
    struct Photo {
        QString path;
        // The part of the upright photo shown, in fractions of its width and height;
        // empty: the square that keepFaces chooses (the one holding the photo's faces, or the
        // centred square).
        QRectF crop;
        bool operator==(const Photo&) const = default;
    };

    // Where a sticker or a caption sits over the picture.
    struct Placement {
        QPointF centre{0.5, 0.5};
        double angle = 0;
        bool flipped = false; // mirrored left to right
        bool operator==(const Placement&) const = default;
    };

    // Stickers and captions are drawn in ascending `order` (equal orders: stickers first, then
    // each list in its own order), so that they stack as they were added in the editor.
    struct Sticker {
        QString name; // a picture of the sticker catalogue
        Placement placement;
        double size = 100.0 / 390; // the side of the square the picture is fitted into
        int order = 0;
        bool operator==(const Sticker&) const = default;
    };

    // A caption's look follows the caption drawing's style; its point size and every
    // distance are lengths.
    struct Caption {
        QString text;
        QString font = "Helvetica Neue"; // a name of the font catalogue
        double fontSize = 30.0 / 390;
        QColor textColor = Qt::white;
        QColor outlineColor = Qt::white;
        double outlineWidth = 0; // percent of the point size; negative: drawn over the fill
        QColor shadowColor = Qt::black;
        double shadowOpacity = 0; // 0: no shadow
        QPointF shadowOffset{0, -3.0 / 390};
        double shadowBlur = 3.0 / 390;
        QColor backgroundColor = Qt::transparent; // its alpha is the background's opacity
        double letterSpacing = 0;
        double lineSpacing = 0;
        Qt::Alignment alignment = Qt::AlignHCenter; // AlignLeft, AlignHCenter or AlignRight
        double opacity = 1;                         // of the whole caption, background included
        Placement placement;
        QSizeF box{310.0 / 390, 60.0 / 390}; // the box the text is laid out in
        int order = 0;
        bool operator==(const Caption&) const = default;
    };

    // Photos in the order they are shown (1 to maxPhotos).
    std::vector<Photo> photos;
    int transition = 8; // index into the transition catalogue
    // The square of a photo without a crop holds the faces found in it (else its centre).
    bool keepFaces = true;
    // During its hold each picture slowly zooms and drifts toward its faces (or its centre).
    bool motion = false;
    // Each transition starts on a bar line of the song (BeatTiming); a song without a clear beat
    // keeps the usual timing.
    bool cutToBeat = false;
    // The song: a name of the song catalogue, or a sound file; both empty: silent.
    QString song = "Ravello Happy Birthday";
    QString songFile;
    QString frame;                 // a frame picture name ("frame3"); empty: none
    QString theme;                 // a theme animation name ("Rain"); empty: none
    QString look;                  // a colour look name ("BD7"); empty: none
    QString glitter;               // a glitter picture name ("glitter2"); empty: none
    std::vector<Sticker> stickers; // bottom to top
    std::vector<Caption> captions; // over the stickers, bottom to top

    static constexpr int maxPhotos = 15;

    bool operator==(const Greeting&) const = default;
    bool hasDecorations() const {
        return !frame.isEmpty() || !theme.isEmpty() || !look.isEmpty() || !glitter.isEmpty() ||
               !stickers.empty() || !captions.empty();
    }
    // The same greeting with no decoration: its plain slideshow.
    Greeting slideshowOnly() const {
        Greeting plain = *this;
        plain.frame = plain.theme = plain.look = plain.glitter = QString();
        plain.stickers.clear();
        plain.captions.clear();
        return plain;
    }
    // This greeting's slideshow under the decorations of `decorated`.
    Greeting withDecorationsOf(const Greeting& decorated) const {
        Greeting both = *this;
        both.frame = decorated.frame;
        both.theme = decorated.theme;
        both.look = decorated.look;
        both.glitter = decorated.glitter;
        both.stickers = decorated.stickers;
        both.captions = decorated.captions;
        return both;
    }
    // True when the slideshow itself (photos, their squares and motion, transition, song) is the
    // same; decorations aside.
    bool sameSlideshow(const Greeting& other) const {
        return photos == other.photos && transition == other.transition && keepFaces == other.keepFaces &&
               motion == other.motion && cutToBeat == other.cutToBeat && song == other.song &&
               songFile == other.songFile;
    }
};

// Little greeting cards: a rounded card with a coloured ground, confetti, one
// emoji motif and a short wish in a display font, slightly tilted.
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Lettering.h"
#include "Ornaments.h"

#include <QPainter>

namespace {

// Each table row becomes one deferred job: cardStickerJobs pairs a file name with a closure, and
// nothing is painted until that closure runs drawCard. Painting goes from back to front (ground,
// confetti, light, motif, wish) around an origin moved to the canvas centre, and the finished
// canvas then gets its shadow and final size. The closures refer to the caller's EmojiLibrary, so
// it has to stay alive until the last job has run.
constexpr int stickerPixels = 512;
const QSizeF cardSize(400, 520);

struct Card {
    const char* name;
    // May hold a line break, as in the wish of Cards6.
    const char* wish;
    const char* font; // catalogue font name
    Emoji motif;
    // The ink colours the wish and, lightened, part of the confetti, so it has to stand out
    // against both ends of the ground.
    QColor top, bottom, ink;
    // In degrees; positive turns clockwise, because y grows downwards in QPainter.
    double tilt;
};

constexpr EmojiSet N = EmojiSet::Noto;
constexpr EmojiSet F = EmojiSet::Fluent;

const Card cards[] = {
    {"Cards1",
     "Happy Birthday!",
     "BlossomHeart-Regular",
     {N, "birthday-cake"},
     {255, 214, 226},
     {255, 176, 150},
     {214, 40, 100},
     -4},
    {"Cards2",
     "Make a Wish",
     "Yellowtail",
     {F, "cupcake"},
     {226, 214, 255},
     {176, 216, 255},
     {84, 37, 222},
     3},
    {"Cards3",
     "PARTY TIME!",
     "BowlbyOneSC-Regular",
     {N, "party-popper"},
     {255, 240, 150},
     {255, 180, 80},
     {200, 60, 20},
     -3},
    {"Cards4",
     "Cheers!",
     "BerkshireSwash-Regular",
     {N, "clinking-glasses"},
     {190, 245, 230},
     {120, 215, 200},
     {0, 110, 110},
     4},
    {"Cards5",
     "Best Wishes",
     "Aurelig-Regular",
     {N, "bouquet"},
     {255, 248, 232},
     {255, 210, 215},
     {190, 50, 90},
     -5},
    {"Cards6",
     "HIP HIP\nHOORAY",
     "BebasNeue-Regular",
     {F, "balloon"},
     {200, 235, 255},
     {110, 170, 255},
     {20, 60, 170},
     3},
    {"Cards7",
     "Celebrate",
     "HarlowSolid",
     {N, "confetti-ball"},
     {235, 190, 255},
     {255, 120, 200},
     {110, 20, 140},
     -3},
    {"Cards8",
     "Love You",
     "Sacramento-Regular",
     {N, "red-heart"},
     {255, 230, 236},
     {255, 196, 210},
     {210, 20, 60},
     5},
    {"Cards9",
     "You're a Star",
     "browniescake",
     {N, "glowing-star"},
     {60, 50, 150},
     {20, 20, 70},
     {255, 214, 80},
     -4},
    {"Cards10",
     "Sweet Day",
     "BlackJackRegular",
     {N, "shortcake"},
     {210, 250, 225},
     {255, 205, 225},
     {220, 60, 120},
     3},
    {"Cards11",
     "Let's Party",
     "TrashHand",
     {N, "partying-face"},
     {255, 200, 120},
     {255, 110, 150},
     {120, 20, 80},
     -4},
    {"Cards12",
     "A Gift\nfor You",
     "BreeSerif-Regular",
     {F, "wrapped-gift"},
     {255, 225, 220},
     {255, 150, 140},
     {170, 20, 40},
     4},
    {"Cards13",
     "Stay\nAwesome",
     "GoudyStout",
     {N, "smiling-face-with-sunglasses"},
     {225, 255, 170},
     {120, 220, 190},
     {20, 100, 80},
     -3},
};

QImage drawCard(const EmojiLibrary& emoji, const Card& card, std::uint32_t seed) {
    QImage motif = emoji.image(card.motif, 250, 0.2);
    // Without its motif no card is drawn: the caller gets the null image and has to check for it.
    if (motif.isNull()) return motif;
    // Leaves room for tilt and shadow: at 5 degrees the 400 by 520 card spans about 444 by 553,
    // and the border adds to that.
    const QSizeF canvas(640, 640);
    QImage image = ImageEffects::transparentCanvas(canvas.toSize());
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(canvas.width() / 2, canvas.height() / 2);
        p.rotate(card.tilt);
        QRectF face(-cardSize.width() / 2, -cardSize.height() / 2, cardSize.width(), cardSize.height());

        QLinearGradient ground(face.topLeft(), face.bottomRight());
        ground.setColorAt(0, card.top);
        ground.setColorAt(1, card.bottom);
        p.setPen(QPen(Qt::white, 14));
        p.setBrush(ground);
        p.drawRoundedRect(face, 34, 34);

        p.save();
        QPainterPath clip;
        // The 14 wide pen is centred on the edge, so 7 of it lies inside the card; insetting the
        // clip by 7 keeps confetti off the white border.
        clip.addRoundedRect(face.adjusted(7, 7, -7, -7), 28, 28);
        p.setClipPath(clip);
        Random random(seed);
        Ornaments::confetti(p, face, 34, {Qt::white, card.ink.lighter(150), QColor(255, 255, 255, 150)},
                            random, 1.3);
        // Lifts the clip again, so that the light, motif and wish are not cut by it.
        p.restore();

        // a soft light behind the motif
        QPointF motifCentre(0, face.top() + 185);
        QRadialGradient light(motifCentre, 150);
        light.setColorAt(0, QColor(255, 255, 255, 170));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(motifCentre, 150, 150);
        p.drawImage(motifCentre - QPointF(motif.width() / 2.0, motif.height() / 2.0), motif);

        // Runs from y = 70 to 220 in card coordinates, below the motif centre at -75 and 40 above
        // the card's bottom edge.
        QRectF wishBox(face.left() + 26, face.bottom() - 190, face.width() - 52, 150);
        Lettering::draw(p, card.wish, Lettering::font(card.font, 86), wishBox, card.ink, Qt::white, 10);
    }
    // The block above has ended the painter, so the image is complete when it is read here. The
    // shadow comes first, which makes its offset and blur count in canvas pixels.
    return ImageEffects::fitLongSide(ImageEffects::withShadow(image, QPoint(0, 10), 12, 0.35), stickerPixels);
}

} // namespace

ArtworkJobs cardStickerJobs(const EmojiLibrary& emoji) {
    ArtworkJobs jobs;
    // Counts up from 100, so Cards1 gets 100 and Cards13 gets 112; a card's confetti does not
    // depend on the order in which jobs run.
    std::uint32_t seed = 100;
    for (const Card& card : cards)
        jobs.push_back({QString(card.name) + ".png",
                        [&emoji, card, seed = seed++] { return drawCard(emoji, card, seed); }});
    return jobs;
}

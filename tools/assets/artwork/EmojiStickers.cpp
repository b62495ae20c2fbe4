// Stickers made of one emoji motif each, cut out with a white border and a soft
// shadow: birthday, love and summer, and the first crackers.
#include "ArtworkJob.h"
#include "ImageEffects.h"

#include <QPainter>

namespace {

constexpr int artPixels = 560;      // the motif's box is drawn this large before the border is added
constexpr double artOverhang = 0.2; // room for parts that reach out of the box
constexpr int borderRoom = 64;      // room for the border and the shadow on every side
// The size asked of fitLongSide for the finished sticker; the art is drawn larger and reduced at
// the end.
constexpr int stickerPixels = 512;

// `name` is the output file's name without ".png", which emojiStickerJobs appends.
struct EmojiSticker {
    const char* name;
    Emoji emoji;
};

// One-letter names keep the table rows short; a motif has to exist in the set its row picks, as
// the two sets are looked up separately.
constexpr EmojiSet N = EmojiSet::Noto;
constexpr EmojiSet F = EmojiSet::Fluent;

// One row per output file. Bday25 has no row because balloonBunch draws it from three balloons,
// and the crackers stop at 15 because FireworkStickers.cpp supplies 16 to 29. A misspelt motif
// still compiles and shows up only as a null image when its job runs.
const EmojiSticker emojiStickers[] = {
    {"Bday1", {N, "birthday-cake"}},
    {"Bday2", {N, "balloon"}},
    {"Bday3", {N, "wrapped-gift"}},
    {"Bday4", {N, "party-popper"}},
    {"Bday5", {N, "cupcake"}},
    {"Bday6", {N, "partying-face"}},
    {"Bday7", {N, "candle"}},
    {"Bday8", {N, "confetti-ball"}},
    {"Bday9", {N, "ribbon"}},
    {"Bday10", {N, "shortcake"}},
    {"Bday11", {F, "star-struck"}},
    {"Bday12", {F, "mirror-ball"}},
    {"Bday13", {N, "musical-notes"}},
    {"Bday14", {F, "magic-wand"}},
    {"Bday15", {N, "hugging-face"}},
    {"Bday16", {F, "top-hat"}},
    {"Bday17", {N, "teddy-bear"}},
    {"Bday18", {N, "crown"}},
    {"Bday19", {N, "bottle-with-popping-cork"}},
    {"Bday20", {N, "clinking-glasses"}},
    {"Bday21", {N, "lollipop"}},
    {"Bday22", {N, "doughnut"}},
    {"Bday23", {N, "pinata"}},
    {"Bday24", {F, "candy"}},
    {"Bday26", {F, "cookie"}},

    {"crackers1", {N, "fireworks"}},
    {"crackers2", {N, "sparkler"}},
    {"crackers3", {N, "firecracker"}},
    {"crackers4", {N, "glowing-star"}},
    {"crackers5", {N, "shooting-star"}},
    {"crackers6", {N, "sparkles"}},
    {"crackers7", {N, "dizzy"}},
    {"crackers8", {N, "star"}},
    {"crackers9", {F, "comet"}},
    {"crackers10", {F, "fireworks"}},
    {"crackers11", {F, "sparkler"}},
    {"crackers12", {F, "firecracker"}},
    {"crackers13", {F, "glowing-star"}},
    {"crackers14", {F, "sparkles"}},
    {"crackers15", {F, "shooting-star"}},

    {"Love1", {N, "red-heart"}},
    {"Love2", {N, "sparkling-heart"}},
    {"Love3", {N, "growing-heart"}},
    {"Love4", {N, "heart-with-ribbon"}},
    {"Love5", {N, "two-hearts"}},
    {"Love6", {N, "revolving-hearts"}},
    {"Love7", {N, "heart-with-arrow"}},
    {"Love8", {N, "love-letter"}},
    {"Love9", {N, "kiss-mark"}},
    {"Love10", {N, "rose"}},
    {"Love11", {N, "smiling-face-with-heart-eyes"}},
    {"Love12", {N, "smiling-face-with-hearts"}},
    {"Love13", {N, "face-blowing-a-kiss"}},
    {"Love14", {F, "heart-hands"}},
    {"Love15", {F, "love-you-gesture"}},
    {"Love16", {N, "bouquet"}},
    {"Love17", {N, "ring"}},
    {"Love18", {F, "pink-heart"}},
    {"Love19", {F, "heart-decoration"}},
    {"Love20", {F, "beating-heart"}},

    {"summer1", {N, "sun-with-face"}},
    {"summer2", {N, "beach-with-umbrella"}},
    {"summer3", {N, "palm-tree"}},
    {"summer4", {N, "watermelon"}},
    {"summer5", {N, "ice-cream"}},
    {"summer6", {N, "shaved-ice"}},
    {"summer7", {N, "pineapple"}},
    {"summer8", {N, "tropical-drink"}},
    {"summer9", {N, "sunglasses"}},
    {"summer10", {N, "crab"}},
    {"summer11", {N, "sailboat"}},
    {"summer12", {N, "hibiscus"}},
    {"summer13", {N, "desert-island"}},
    {"summer14", {F, "soft-ice-cream"}},
    {"summer15", {F, "thong-sandal"}},
    {"summer16", {F, "flamingo"}},
    {"summer17", {N, "sunflower"}},
    {"summer18", {N, "tropical-fish"}},
};

// Art of 784 pixels (560 plus 112 on each side) is set into a canvas of 784 + 128 = 912, since the
// border and shadow need empty pixels around the motif. Reducing to the final size comes last, so
// border and shadow shrink together with the art.
QImage cutOut(const QImage& art) {
    QImage canvas = ImageEffects::transparentCanvas(art.size() + QSize(2 * borderRoom, 2 * borderRoom));
    {
        // The inner block ends the painter before the canvas is read by the effects below.
        QPainter p(&canvas);
        p.drawImage(borderRoom, borderRoom, art);
    }
    return ImageEffects::fitLongSide(ImageEffects::dieCutSticker(canvas, 18), stickerPixels);
}

// Renders one balloon and draws it three times with different hue shifts and tilts. The canvas has
// the same 784 pixel side as a single motif from EmojiLibrary::image, so cutOut treats both alike.
QImage balloonBunch(const EmojiLibrary& emoji) {
    QImage balloon = emoji.image({N, "balloon"}, 360);
    const int room = int(artPixels * artOverhang);
    QImage art = ImageEffects::transparentCanvas(QSize(artPixels + 2 * room, artPixels + 2 * room));
    QPainter p(&art);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on positions are in the 560 pixel box, with the overhang outside it; x = 280 is
    // its middle.
    p.translate(room, room);
    // Drawn in this order, so the upright balloon comes last and covers the inner edges of the two
    // that lean outwards. Those two sit 110 pixels either side of the middle.
    const struct {
        int hue;
        QPointF centre;
        double angle;
    } balloons[] = {{200, {170, 250}, -14}, {60, {390, 250}, 14}, {0, {280, 215}, 0}};
    for (const auto& b : balloons) {
        // Saving and restoring keeps one balloon's shift and tilt from adding to the next one's.
        p.save();
        p.translate(b.centre);
        p.rotate(b.angle);
        // Half of the 360 pixel side puts the image's middle on the origin, so it turns about its
        // own centre.
        p.drawImage(QPointF(-180, -180), ImageEffects::hueShifted(balloon, b.hue));
        p.restore();
    }
    return art;
}

} // namespace

ArtworkJobs emojiStickerJobs(const EmojiLibrary& emoji) {
    ArtworkJobs jobs;
    for (const EmojiSticker& sticker : emojiStickers) {
        // The job runs later and holds only a reference to the library, so the library must
        // outlive the jobs. The table row is copied into the job.
        jobs.push_back({QString(sticker.name) + ".png", [&emoji, sticker] {
                            QImage art = emoji.image(sticker.emoji, artPixels, artOverhang);
                            // An unknown motif is passed on as a null image instead of being
                            // turned into an empty sticker.
                            return art.isNull() ? art : cutOut(art);
                        }});
    }
    jobs.push_back({"Bday25.png", [&emoji] { return cutOut(balloonBunch(emoji)); }});
    return jobs;
}

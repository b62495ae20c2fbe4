// Short birthday wishes set in the catalogue's script and display fonts: two
// lines of lettering with a white outline and a soft shadow, and a small
// decoration (sparkles, stars, hearts, confetti or a swash).
#include "ArtworkJob.h"
#include "ImageEffects.h"
#include "Lettering.h"
#include "Ornaments.h"

#include <QPainter>

namespace {

// The longer side of the finished sticker, clear margin included.
constexpr int stickerPixels = 512;
constexpr int canvasWidth = 900, canvasHeight = 560; // room for ornaments beside the letters

enum class Decoration { Sparkles, Stars, Hearts, Confetti, Swash };

// One line of lettering with its own font, so that a quote can mix a script with a display face.
struct Line {
    const char* text;
    const char* font; // catalogue font name
    double share;     // the part of the height the line takes
};

// One sticker: the name becomes the file name, and both lines share a single colour run.
struct Quote {
    const char* name;
    Line first, second;
    QColor from, to; // the fill runs from one colour to the other, top to bottom
    Decoration decoration;
};

// A row's position sets its seed, from 200 for the first to 219 for the last. Moving rows
// therefore changes the scatter of the confetti quotes, while the other decorations use no random
// numbers.
const Quote quotes[] = {
    {"quotes1",
     {"Happy", "Sacramento-Regular", 0.5},
     {"BIRTHDAY", "BebasNeue-Regular", 0.5},
     {255, 90, 160},
     {190, 40, 200},
     Decoration::Sparkles},
    {"quotes2",
     {"Make a", "Aurelig-Regular", 0.45},
     {"Wish", "Aurelig-Regular", 0.55},
     {255, 196, 60},
     {220, 120, 20},
     Decoration::Stars},
    {"quotes3",
     {"Cheers to", "BlossomHeart-Regular", 0.45},
     {"another year!", "BlossomHeart-Regular", 0.55},
     {0, 190, 190},
     {0, 110, 160},
     Decoration::Confetti},
    {"quotes4",
     {"BEST DAY", "BowlbyOneSC-Regular", 0.5},
     {"EVER", "BowlbyOneSC-Regular", 0.5},
     {255, 120, 60},
     {230, 30, 90},
     Decoration::Stars},
    {"quotes5",
     {"Hello", "Sacramento-Regular", 0.45},
     {"Birthday Girl", "BerkshireSwash-Regular", 0.55},
     {255, 110, 170},
     {220, 40, 120},
     Decoration::Hearts},
    {"quotes6",
     {"BIRTHDAY", "BebasNeue-Regular", 0.5},
     {"Boy", "TrashHand", 0.5},
     {60, 150, 255},
     {40, 60, 200},
     Decoration::Stars},
    {"quotes7",
     {"Party", "HarlowSolid", 0.5},
     {"Time", "HarlowSolid", 0.5},
     {170, 80, 255},
     {110, 30, 200},
     Decoration::Confetti},
    {"quotes8",
     {"Eat cake", "BlackJackRegular", 0.5},
     {"& be happy", "BlackJackRegular", 0.5},
     {240, 100, 150},
     {150, 70, 60},
     Decoration::Sparkles},
    {"quotes9",
     {"Wishing you", "Hitterlove-Script", 0.5},
     {"THE BEST", "FashionFetishSmallCaps", 0.5},
     {230, 170, 40},
     {170, 110, 20},
     Decoration::Swash},
    {"quotes10",
     {"Hip Hip", "browniescake", 0.5},
     {"Hooray!", "browniescake", 0.5},
     {255, 160, 30},
     {240, 80, 40},
     Decoration::Confetti},
    {"quotes11",
     {"FOREVER", "Fiore-Title", 0.45},
     {"Young", "Sacramento-Regular", 0.55},
     {40, 60, 150},
     {200, 150, 40},
     Decoration::Stars},
    {"quotes12",
     {"Love you", "Sacramento-Regular", 0.5},
     {"lots", "Sacramento-Regular", 0.5},
     {240, 40, 80},
     {190, 20, 60},
     Decoration::Hearts},
    {"quotes13",
     {"It's my", "TrashHand", 0.4},
     {"BIRTHDAY", "BowlbyOneSC-Regular", 0.6},
     {240, 60, 180},
     {150, 40, 220},
     Decoration::Confetti},
    {"quotes14",
     {"Let's", "BlossomHeart-Regular", 0.45},
     {"CELEBRATE", "BebasNeue-Regular", 0.55},
     {20, 190, 160},
     {30, 120, 200},
     Decoration::Sparkles},
    {"quotes15",
     {"Another year", "BreeSerif-Regular", 0.45},
     {"of awesome", "Yellowtail", 0.55},
     {80, 190, 80},
     {20, 130, 110},
     Decoration::Stars},
    {"quotes16",
     {"Hugs", "Yellowtail", 0.5},
     {"& Kisses", "Yellowtail", 0.5},
     {255, 100, 150},
     {230, 50, 100},
     Decoration::Hearts},
    {"quotes17",
     {"Shine", "BerkshireSwash-Regular", 0.5},
     {"Bright", "BerkshireSwash-Regular", 0.5},
     {255, 200, 40},
     {240, 120, 0},
     Decoration::Sparkles},
    {"quotes18",
     {"HAPPY", "GoudyStout", 0.45},
     {"B-Day!", "GoudyStout", 0.55},
     {255, 80, 80},
     {130, 60, 240},
     Decoration::Confetti},
    {"quotes19",
     {"Cake", "BalooTammudu-Regular", 0.5},
     {"Time!", "BalooTammudu-Regular", 0.5},
     {200, 110, 70},
     {130, 60, 40},
     Decoration::Swash},
    {"quotes20",
     {"Good vibes", "BaliSunriseScript-Regular", 0.55},
     {"ONLY", "BebasNeue-Regular", 0.45},
     {255, 150, 50},
     {240, 60, 120},
     Decoration::Swash},
};

// Places the ornaments by fixed pixel distances from the corners of the lettering, so they follow
// the text however far it was shrunk. It runs after the letters are drawn, so whatever overlaps
// them lies on top. The distances rely on the free space drawQuote leaves around its text area;
// larger ones could run off the canvas.
void decorate(QPainter& p, const Quote& quote, const QRectF& letters, Random& random) {
    QColor accent = quote.from.lighter(110);
    QColor gold(255, 200, 60);
    p.setRenderHint(QPainter::Antialiasing);
    // Gives sparkles, stars and hearts a white edge like that of the letters. Half of the 6 pixels
    // lies outside the shape, half covers its rim. Confetti and swash choose their own pens.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (quote.decoration) {
    case Decoration::Sparkles:
        p.setBrush(gold);
        p.drawPath(Ornaments::sparkle(letters.topRight() + QPointF(10, 10), 80));
        p.drawPath(Ornaments::sparkle(letters.topRight() + QPointF(-40, -28), 40));
        p.setBrush(accent);
        p.drawPath(Ornaments::sparkle(letters.bottomLeft() + QPointF(-14, -18), 58));
        break;
    case Decoration::Stars:
        p.setBrush(gold);
        // beside the letters, never on them
        p.drawPath(Ornaments::star(letters.topLeft() + QPointF(-46, 20), 38, 16, 5, -100));
        p.drawPath(Ornaments::star(letters.topRight() + QPointF(38, 30), 30, 13, 5, -80));
        p.setBrush(accent);
        p.drawPath(Ornaments::star(letters.bottomRight() + QPointF(30, -14), 22, 10));
        break;
    case Decoration::Hearts:
        p.setBrush(QColor(240, 40, 90));
        p.drawPath(Ornaments::heart(letters.topRight() + QPointF(0, 14), 66));
        p.setBrush(QColor(255, 130, 170));
        p.drawPath(Ornaments::heart(letters.topRight() + QPointF(-58, -18), 36));
        p.drawPath(Ornaments::heart(letters.bottomLeft() + QPointF(-6, -12), 44));
        break;
    case Decoration::Confetti:
        // The scatter area reaches past the letters by 30 at the sides, 50 above and 40 below, but
        // includes them too, so pieces may land on the text. This is the one case that uses the
        // generator.
        Ornaments::confetti(p, letters.adjusted(-30, -50, 30, 40), 26,
                            {QColor(255, 90, 120), QColor(255, 200, 60), QColor(60, 190, 255),
                             QColor(120, 220, 120), QColor(170, 100, 255)},
                            random, 1.4);
        break;
    case Decoration::Swash: {
        // Starts 4 pixels below the letters and leaves a tenth of their width free at either end:
        // under 600 pixels of text it is 480 long.
        QRectF span(letters.left() + letters.width() * 0.1, letters.bottom() + 4, letters.width() * 0.8, 34);
        p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The white swash is the outline: it is longer and thicker, and must come first so that it
        // shows around the coloured one set 4 pixels inside it.
        Ornaments::swash(p, span, Qt::white, 14);
        Ornaments::swash(p, span.adjusted(4, 4, -4, -4), quote.to, 8);
        break;
    }
    }
}

// Draws on a canvas larger than the lettering needs and reduces it only at the end. The letters
// come first because their rectangle tells decorate where to work; the shadow follows once
// everything is painted, so that ornaments cast one too.
QImage drawQuote(const Quote& quote, std::uint32_t seed) {
    QImage image = ImageEffects::transparentCanvas(QSize(canvasWidth, canvasHeight));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing);
    // The text gets 620 × 390 pixels, with 140 free at each side, 80 above and 90 below for
    // ornaments, outline and shadow.
    const QRectF area(140, 80, canvasWidth - 280, canvasHeight - 170);
    // The gradient spans the whole text area, not one line, so the first line shows mostly the
    // upper colour and the second carries on towards the lower one.
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, quote.from);
    fill.setColorAt(1, quote.to);
    // The first line's share fixes the split and the second line takes the rest: a share of 0.45
    // gives 175.5 and 214.5 pixels.
    const double firstHeight = area.height() * quote.first.share;
    QRectF firstBox(area.left(), area.top(), area.width(), firstHeight);
    QRectF secondBox(area.left(), area.top() + firstHeight, area.width(), area.height() - firstHeight);
    // The size of 180 is an upper limit, since draw only shrinks text to fit its box. The returned
    // rectangle leaves out the outline, which reaches 8 pixels further.
    QRectF letters = Lettering::draw(p, quote.first.text, Lettering::font(quote.first.font, 180), firstBox,
                                     fill, Qt::white, 16);
    // Uniting both rectangles lets decorate treat the two lines as one block, even when one is
    // much wider than the other.
    letters |= Lettering::draw(p, quote.second.text, Lettering::font(quote.second.font, 180), secondBox, fill,
                               Qt::white, 16);
    Random random(seed);
    decorate(p, quote, letters, random);
    // Painting has to be finished before the image is read for its shadow.
    p.end();
    // The shadow is added at canvas size and scaled along with the art. In the opposite order it
    // would have only the narrow margin of fitLongSide to spread into and could be cut off.
    return ImageEffects::fitLongSide(ImageEffects::withShadow(image, QPoint(0, 6), 8, 0.4), stickerPixels);
}

} // namespace

// Only prepares the work; a sticker is drawn when its job is called. Each job owns a copy of its
// quote and its seed, so it shares no data with the loop or with other jobs.
ArtworkJobs quoteStickerJobs() {
    ArtworkJobs jobs;
    std::uint32_t seed = 200;
    for (const Quote& quote : quotes)
        jobs.push_back(
            {QString(quote.name) + ".png", [quote, seed = seed++] { return drawQuote(quote, seed); }});
    return jobs;
}

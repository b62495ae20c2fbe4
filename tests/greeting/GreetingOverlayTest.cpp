// The greeting's overlay drawing against the editor's preview: stickers and
// captions placed over a preview-sized overlay as the editor places them,
// rendered at the screen's scale (what the preview shows) and stretched onto the
// movie's picture, must match GreetingOverlay::draw of the greeting read
// from those views (OverlayItems).
#include "greeting/GreetingOverlay.h"
#include "../editor/EditorOnScreen.h"
#include "editor/OverlayItems.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewTags.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Builds the same overlay twice and compares the two pictures. OverlayScene holds live views:
// preview() renders them through snapshot() and stretched(), while greeting() reads them back as
// data that drawn() turns into a picture. compare() then reduces the pair to an edge gap and PSNR
// values, and agrees() gives the verdict. Both paths follow the current state of the views, so a
// test that hides, raises or moves one must take the preview and the greeting from the same state.
// The later tests check placement, stacking, errors and fonts directly, and the last one repeats
// the comparison on the real editor.
constexpr int movieSide = 1080;
const QSize movie(movieSide, movieSide);

// How far apart two pictures of the overlay may be:
// - each item's covered pixels (alpha above a quarter) have bounding boxes whose edges are within 2 px;
// - over the pixels either picture covers, the PSNR of the premultiplied ARGB values, both pictures
//   halved first (area averaging), is at least 28 dB. Halving takes out the preview's own softening
//   (it is drawn at 1170 px and resampled to 1080), which alone costs hairline script strokes some
//   10 dB at full size; the items drawn right measure 32–43 dB so.
// Each item moved by 3 px, turned by 1°, mirrored or made 2 % larger measures 23 dB or less, or its
// edges move (ComparisonCatchesMistakes).
constexpr int edgeTolerance = 2;
// For scale: 28 dB is a mean squared error of about 103, since 65025 / 10^2.8 is roughly 103, or
// about 10 levels of 255 per channel.
constexpr double minimumPsnr = 28;

// What the preview shows of the overlay: its views rendered at the screen's scale.
QImage snapshot(QWidget& overlay) {
    const double scale = Screen::scale();
    // Sized in device pixels, not points: an overlay 390 points wide at a scale of 3 gives 1170
    // px.
    QImage picture((QSizeF(overlay.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before the painter opens, the widgets paint in points and fill the larger
    // picture.
    picture.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory, and pixels that no view paints must end up with
    // alpha 0.
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture's ratio is changed and the picture is
        // returned.
        QPainter painter(&picture);
        // DrawChildren alone leaves out the overlay's own background, which would otherwise cover
        // the transparent areas and spoil the alpha that covered() and difference() look at.
        overlay.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // From here on the picture counts as plain pixels, so later code need not know about the
    // screen's scale.
    picture.setDevicePixelRatio(1);
    return picture;
}

// The snapshot stretched over the whole movie picture.
QImage stretched(const QImage& picture, QSize size) {
    QImage overlay(size, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    // Without this hint the resampling from 1170 to 1080 px would pick nearest pixels and leave
    // jagged edges that the drawing does not have.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), picture);
    return overlay;
}

// The bounding box of the pixels whose alpha is above a quarter.
QRect covered(const QImage& picture) {
    // Starts as a null rectangle, which a union ignores, so the first covered pixel sets the box.
    // A picture with no such pixel gives back the null rectangle.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading a row as QRgb needs a 32-bit format, which the pictures made here have.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) > 64) box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The worst of the four edges counts, so an item that moved and one that grew are both noticed: a
// shift of 3 px gives 3, above the tolerance of 2. Two empty boxes give 0.
int largestEdgeGap(QRect a, QRect b) {
    return std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                     std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
}

struct Difference {
    double psnr = 0;    // dB over the covered pixels, premultiplied ARGB
    double meanAbs = 0; // mean absolute difference per channel, levels 0…255
    qint64 coveredPixels = 0;
};

// Both pictures must have the same size and a 32-bit format, because b is read at a's coordinates
// without a check.
Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    double squares = 0, absolutes = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Pixels that are fully transparent in both are skipped. Counting the empty area would
            // dilute the error and let a misplaced small item pass. The limit here is alpha 0,
            // lower than the one in covered(), so faint edges and shadows count too.
            if (qAlpha(ra[x]) == 0 && qAlpha(rb[x]) == 0) continue;
            ++d.coveredPixels;
            // The shifts select blue, green, red and alpha in turn, so a wrong opacity counts as
            // much as a wrong colour.
            for (int shift : {0, 8, 16, 24}) {
                const int e = int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff);
                squares += e * e;
                absolutes += std::abs(e);
            }
        }
    }
    // At least one pixel is assumed, which avoids a division by zero when neither picture covers
    // anything. Such a pair has no error and so counts as equal.
    const double channels = 4.0 * double(std::max<qint64>(d.coveredPixels, 1));
    const double mse = squares / channels;
    // Equal pictures would have an infinite PSNR, and 99 stands in for it as a printable value
    // above the minimum.
    d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
    d.meanAbs = absolutes / channels;
    return d;
}

// Brings 1080 px down to 540. The final conversion guarantees the premultiplied format that
// difference() expects, whatever format the scaling returns.
QImage halved(const QImage& picture) {
    return picture.scaled(picture.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct Comparison {
    int edgeGap = 0;
    // Only the halved value takes part in the verdict; the full-size one is measured for the
    // messages.
    Difference halfSize, fullSize;
    bool agrees() const { return edgeGap <= edgeTolerance && halfSize.psnr >= minimumPsnr; }
};

Comparison compare(const QImage& preview, const QImage& drawing) {
    // The boxes are taken from the full-size pictures, so the edge tolerance is in movie pixels
    // and not in halved ones.
    return {largestEdgeGap(covered(preview), covered(drawing)), difference(halved(preview), halved(drawing)),
            difference(preview, drawing)};
}

std::ostream& operator<<(std::ostream& out, const Comparison& c) {
    return out << "edges within " << c.edgeGap << " px; PSNR " << c.halfSize.psnr << " dB halved ("
               << c.fullSize.psnr << " dB full size); mean difference " << c.fullSize.meanAbs
               << " levels over " << c.fullSize.coveredPixels << " px";
}

// A drawing that fails is recorded as a test failure together with its error text, and the caller
// receives a null picture.
QImage drawn(const Greeting& greeting, QSize size = movie) {
    const Result<QImage> picture = GreetingOverlay::draw(greeting, size);
    EXPECT_TRUE(picture.ok()) << picture.error().toStdString();
    return picture.ok() ? picture.value() : QImage();
}

// Pictures are written for inspection only when the variable names a folder. The folder must exist
// already, since saving does not create it.
void save(const QImage& picture, const QString& name) {
    const QString folder = qEnvironmentVariable("WISHREEL_SAVE_OVERLAYS");
    if (!folder.isEmpty()) picture.save(QDir(folder).filePath(name));
}

// A missing face fails the test but does not stop it, because the default font takes its place.
QFont face(const QString& name, double size) {
    const std::optional<QFont> font = Fonts::fontWithName(name, size);
    EXPECT_TRUE(font.has_value()) << name.toStdString();
    return font.value_or(QFont());
}

// A transparent overlay of the editor's preview size (the preview is a square as wide as the screen)
// with the frame view at the back, and stickers and captions made as the editor makes them.
class OverlayScene {
  public:
    OverlayScene() {
        // The side is in points; snapshot() applies the screen's scale later.
        const int side = int(Screen::bounds().width());
        container.resize(side, side);
        overlay = new QWidget(&container);
        overlay->setAttribute(Qt::WA_TranslucentBackground);
        overlay->setGeometry(container.rect());
        frame = new ImageView(overlay);
        frame->setGeometry(overlay->rect());
        // The frame must stay below the stickers and captions, which place() raises.
        frame->lower();
        // Showing the container also shows the overlay and the frame, which are its descendants by
        // now. Views added to it later need a show() of their own, as place() does.
        container.show();
    }

    void showFrame(const QString& name) {
        // The image view receives only the picture, so the name is kept here for greeting() to
        // report.
        frameName = name;
        frame->setImage(Bundle::imageNamed(name));
    }

    // VideoViewController::addSticker and placeSticker.
    StickerView* addPicture(const QString& name) {
        auto* content = new ImageView;
        content->setGeometry(0, 0, 100, 100);
        content->setImage(Bundle::imageNamed(name));
        content->setContentMode(ImageView::AspectFit);
        StickerView* sticker = place(content);
        // The name travels with the view, so that OverlayItems::read can return it in the
        // greeting.
        OverlayItems::setStickerName(*sticker, name);
        return sticker;
    }

    // VideoViewController::addTextSticker: a box 40 points in from either side, as tall as the
    // wrapped text in the caption face at 30 points.
    StickerView* addCaption(const QString& text, const QFont& font) {
        // For a preview of 390 points this leaves 390 - 80 = 310 points for the text.
        const double width = overlay->width() - 2 * 40;
        auto* label = new CaptionLabel;
        // The height is measured with the same font and width that the label gets, and rounded up
        // so that the last line is not cut.
        label->setTextBoxGeometry(
            QRect(40, 30, int(width), int(std::ceil(CaptionDrawing::measureTextHeight(text, font, width)))));
        // The style is a value: it is copied, changed and handed back with setStyle, which leaves
        // its other fields as the label had them.
        CaptionStyle style = label->style();
        style.font = font;
        label->setStyle(style);
        label->setText(text);
        return place(label);
    }
    // The cast is unchecked, so the view must hold a caption. Where the kind is not known, the
    // tests use dynamic_cast instead.
    static CaptionLabel* label(StickerView* caption) {
        return static_cast<CaptionLabel*>(caption->contentView());
    }

    QImage preview() { return stretched(snapshot(*overlay), movie); }

    Greeting greeting() const {
        Greeting greeting;
        // A hidden frame becomes an empty name, which draws no frame. This keeps the greeting in
        // step with what preview() renders after showOnly().
        greeting.frame = frame->isHidden() ? QString() : frameName;
        OverlayItems::Items items = OverlayItems::read(*overlay);
        greeting.stickers = std::move(items.stickers);
        greeting.captions = std::move(items.captions);
        return greeting;
    }

    // Qt keeps child widgets in stacking order, with raised ones moved to the end, so the list
    // runs from bottom to top. The frame is no StickerView and drops out. The result is a copy and
    // keeps its order when a view is raised afterwards.
    QList<StickerView*> views() const {
        QList<StickerView*> found;
        for (QObject* child : overlay->children())
            if (auto* view = dynamic_cast<StickerView*>(child)) found << view;
        return found;
    }

    // Only `shown` is shown (nothing: every view); the frame shows when `withFrame`.
    void showOnly(StickerView* shown, bool withFrame) {
        for (StickerView* view : views())
            view->setVisible(!shown || view == shown);
        frame->setVisible(withFrame);
    }

    // Owns the overlay and, through it, every view, so the plain pointers below stay valid as long
    // as the scene does.
    QWidget container;
    QWidget* overlay;
    ImageView* frame;
    QString frameName;

  private:
    StickerView* place(QWidget* content) {
        // The overlay fills the container from its origin, so the container's centre is also the
        // overlay's.
        auto* sticker = new StickerView(content, overlay, QRectF(container.rect()).center());
        // Editing handles would be rendered into the snapshot, but the greeting's drawing has
        // none.
        sticker->setShowEditingHandles(false);
        sticker->show();
        // Each new view goes on top, so the order of the add calls is the stacking order.
        sticker->raise();
        return sticker;
    }
};

// A frame, three picture stickers and two captions, moved, scaled, turned and mirrored, overlapping.
class PreviewAndMovie : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests never measure
        // empty pictures.
        ASSERT_FALSE(Bundle::imageNamed("frame4").isNull()) << "the bundle is needed";
        scene.showFrame("frame4");

        StickerView* cake = scene.addPicture("Bday3");
        // Centres are in points of the preview. In a preview of 390 points, x 120 becomes the
        // fraction 120 / 390, about 0.308, and lands near pixel 332 of the movie.
        cake->setCentre({120, 110});
        cake->setScale(1.35);
        cake->setAngle(-20);

        StickerView* card = scene.addPicture("Cards5");
        card->setCentre({270, 250});
        card->setScale(0.8);
        card->setAngle(35);
        card->flip();

        StickerView* quote = scene.addPicture("quotes7");
        quote->setCentre({300, 90});
        quote->setScale(1.1);
        quote->flip();

        // The first caption styled with every part of the text panel.
        StickerView* wish = scene.addCaption("Happy birthday,\ndear Mia!", face("Helvetica Neue", 30));
        CaptionStyle style = OverlayScene::label(wish)->style();
        style.textColor = QColor("#ffd400");
        style.strokeColor = QColor("#d0021b");
        style.strokeWidth = -6;
        style.shadowColor = Qt::black;
        style.shadowOffset = QPointF(5, 5);
        style.shadowOpacity = 0.6;
        // The alpha of 150 lets what lies beneath show through, so the blending of overlapping
        // items is compared as well.
        style.backgroundColor = QColor(20, 40, 160, 150);
        style.letterSpacing = 2.5;
        style.lineSpacing = 6;
        style.alignment = Qt::AlignLeft;
        OverlayScene::label(wish)->setStyle(style);
        wish->setCentre({190, 300});
        wish->setAngle(-8);

        // The second in a script face, larger, turned and mirrored, right aligned.
        StickerView* love = scene.addCaption("With love", face("Sacramento-Regular", 30));
        // Read afresh from the second label, so nothing of the first caption's styling carries
        // over.
        style = OverlayScene::label(love)->style();
        style.textColor = QColor("#ff5fa2");
        style.alignment = Qt::AlignRight;
        style.opacity = 0.85;
        OverlayScene::label(love)->setStyle(style);
        love->setScale(1.3);
        love->setAngle(25);
        love->flip();
        love->setCentre({200, 215});
    }

    OverlayScene scene;
};

} // namespace

TEST_F(PreviewAndMovie, TheDrawingOfTheGreetingIsWhatThePreviewShows) {
    const Greeting greeting = scene.greeting();
    // The counts are settled first, since a view missing from the greeting would otherwise only
    // show up as a poor match.
    ASSERT_EQ(greeting.stickers.size(), 3u);
    ASSERT_EQ(greeting.captions.size(), 2u);
    const QImage preview = scene.preview();
    const QImage drawing = drawn(greeting);
    save(preview, "overlay-preview.png");
    save(drawing, "overlay-drawing.png");
    const Comparison whole = compare(preview, drawing);
    EXPECT_TRUE(whole.agrees()) << whole;
    std::cout << "whole overlay: " << whole << std::endl;

    // Each item alone lands where the preview shows it.
    int item = 0;
    // In the whole picture the frame and the neighbours decide the bounding box and can hide a
    // small shift of one item, so each is measured with everything else hidden.
    for (StickerView* view : scene.views()) {
        ++item;
        scene.showOnly(view, false);
        const QImage preview = scene.preview(), drawing = drawn(scene.greeting());
        save(preview, QString("item%1-preview.png").arg(item));
        save(drawing, QString("item%1-drawing.png").arg(item));
        const Comparison alone = compare(preview, drawing);
        EXPECT_TRUE(alone.agrees()) << "item " << item << ": " << alone;
        std::cout << (dynamic_cast<CaptionLabel*>(view->contentView()) ? "caption: " : "sticker: ") << alone
                  << std::endl;
    }
    // Brings the frame back together with all the views; the loop after it hides the views again,
    // leaving the frame alone.
    scene.showOnly(nullptr, true);
    for (StickerView* view : scene.views())
        view->hide();
    const Comparison frameAlone = compare(scene.preview(), drawn(scene.greeting()));
    EXPECT_TRUE(frameAlone.agrees()) << "frame: " << frameAlone;
    std::cout << "frame: " << frameAlone << std::endl;
}

// The measure is sharp enough: each item moved by 3 px, turned by 1°, mirrored or made 2 % larger fails it.
TEST_F(PreviewAndMovie, ComparisonCatchesMistakes) {
    int item = 0;
    for (StickerView* view : scene.views()) {
        ++item;
        scene.showOnly(view, false);
        const QImage preview = scene.preview();
        const Greeting right = scene.greeting();
        // The unchanged greeting must pass first, otherwise a failing comparison below would prove
        // nothing about the mistake.
        ASSERT_TRUE(compare(preview, drawn(right)).agrees());
        // Only one item is visible, so the greeting holds either one caption or one sticker,
        // always at index 0.
        const bool isCaption = !right.captions.empty();
        auto broken = [&](const std::function<void(Greeting::Placement&, double& size)>& mistake) {
            // Every mistake starts from a fresh copy, so they do not add up.
            Greeting wrong = right;
            if (isCaption) {
                // A caption has no single size, so the mistake works on a factor of 1 instead, and
                // the resulting 1.02 enlarges both the box and the font. A sticker's size is
                // changed directly.
                double size = 1;
                mistake(wrong.captions[0].placement, size);
                wrong.captions[0].box *= size;
                wrong.captions[0].fontSize *= size;
            } else {
                mistake(wrong.stickers[0].placement, wrong.stickers[0].size);
            }
            return compare(preview, drawn(wrong));
        };
        // Centres are fractions of the picture, so 3.0 / 1080 moves an item by 3 px, just beyond
        // the edge tolerance. Each entry changes a single property.
        const struct {
            const char* name;
            std::function<void(Greeting::Placement&, double&)> mistake;
        } mistakes[] = {
            {"moved right", [](Greeting::Placement& p, double&) { p.centre.rx() += 3.0 / movieSide; }},
            {"moved down", [](Greeting::Placement& p, double&) { p.centre.ry() += 3.0 / movieSide; }},
            {"turned", [](Greeting::Placement& p, double&) { p.angle += 1; }},
            {"mirrored", [](Greeting::Placement& p, double&) { p.flipped = !p.flipped; }},
            {"larger", [](Greeting::Placement&, double& size) { size *= 1.02; }},
        };
        for (const auto& [name, mistake] : mistakes) {
            const Comparison c = broken(mistake);
            EXPECT_FALSE(c.agrees()) << "item " << item << " " << name << ": " << c;
            std::cout << "item " << item << " " << name << ": " << c << std::endl;
        }
    }
}

TEST_F(PreviewAndMovie, StackingOrderIsThePreviewsOrder) {
    // The editor raises the sticker it selects: the greeting follows.
    QList<StickerView*> views = scene.views();
    // The list was Bday3, Cards5, quotes7 and the two captions. Raising the first puts Bday3 on
    // top of the captions.
    views.first()->raise();
    const Greeting greeting = scene.greeting();
    ASSERT_EQ(greeting.stickers.size(), 3u);
    ASSERT_EQ(greeting.captions.size(), 2u);
    // Each list bottom to top, numbered across both.
    EXPECT_EQ(greeting.stickers[0].name, "Cards5");
    // The numbers run on through both lists: two stickers take 0 and 1, the captions 2 and 3, and
    // the raised sticker 4.
    EXPECT_EQ(greeting.stickers[0].order, 0);
    EXPECT_EQ(greeting.stickers[1].name, "quotes7");
    EXPECT_EQ(greeting.stickers[1].order, 1);
    EXPECT_EQ(greeting.captions[0].order, 2);
    EXPECT_EQ(greeting.captions[1].order, 3);
    EXPECT_EQ(greeting.stickers[2].name, "Bday3");
    EXPECT_EQ(greeting.stickers[2].order, 4);
    const Comparison whole = compare(scene.preview(), drawn(greeting));
    EXPECT_TRUE(whole.agrees()) << whole;

    // A closed sticker is left out.
    views[1]->close();
    // The list of views still has the order from before the raise, so the closed one is Cards5 and
    // two of the three stickers remain.
    EXPECT_EQ(scene.greeting().stickers.size(), 2u);
}

TEST_F(PreviewAndMovie, RoundTripKeepsPlacement) {
    const Greeting original = scene.greeting();
    // Taken before any view changes, because it is the reference for both the fresh views and the
    // undo below.
    const QImage preview = scene.preview();

    // Views made afresh from the greeting, in stacking order.
    OverlayScene copy;
    copy.showFrame(original.frame);
    // New child widgets land on top of their siblings, so making them from the bottom up
    // reproduces the stacking. The index of a layer refers to the list of its own kind.
    for (const GreetingOverlay::Layer& layer : GreetingOverlay::stackingOrder(original)) {
        if (layer.kind == GreetingOverlay::Layer::Sticker) {
            const Result<StickerView*> made =
                OverlayItems::makeSticker(original.stickers[layer.index], copy.overlay);
            ASSERT_TRUE(made.ok()) << made.error().toStdString();
        } else {
            OverlayItems::makeCaption(original.captions[layer.index], copy.overlay);
        }
    }
    const Greeting again = copy.greeting();
    // Equal sizes are required before the loops index both lists with the same number.
    ASSERT_EQ(again.stickers.size(), original.stickers.size());
    ASSERT_EQ(again.captions.size(), original.captions.size());
    for (size_t i = 0; i < original.stickers.size(); ++i) {
        const Greeting::Sticker &a = original.stickers[i], &b = again.stickers[i];
        EXPECT_EQ(a.name, b.name);
        // Positions and lengths pass from fractions to points and back, which may cost the last
        // digits. Values compared with EXPECT_EQ must return exactly.
        EXPECT_NEAR(a.placement.centre.x(), b.placement.centre.x(), 1e-9);
        EXPECT_NEAR(a.placement.centre.y(), b.placement.centre.y(), 1e-9);
        EXPECT_NEAR(a.placement.angle, b.placement.angle, 1e-9);
        EXPECT_EQ(a.placement.flipped, b.placement.flipped);
        EXPECT_NEAR(a.size, b.size, 1e-9);
        EXPECT_EQ(a.order, b.order);
    }
    for (size_t i = 0; i < original.captions.size(); ++i) {
        const Greeting::Caption &a = original.captions[i], &b = again.captions[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.font, b.font);
        EXPECT_NEAR(a.fontSize, b.fontSize, 1e-9);
        EXPECT_NEAR(a.box.width(), b.box.width(), 1e-9);
        EXPECT_NEAR(a.box.height(), b.box.height(), 1e-9);
        EXPECT_NEAR(a.shadowOffset.x(), b.shadowOffset.x(), 1e-9);
        EXPECT_NEAR(a.shadowBlur, b.shadowBlur, 1e-9);
        EXPECT_NEAR(a.letterSpacing, b.letterSpacing, 1e-9);
        EXPECT_NEAR(a.lineSpacing, b.lineSpacing, 1e-9);
        EXPECT_NEAR(a.placement.centre.x(), b.placement.centre.x(), 1e-9);
        EXPECT_NEAR(a.placement.centre.y(), b.placement.centre.y(), 1e-9);
        EXPECT_NEAR(a.placement.angle, b.placement.angle, 1e-9);
        EXPECT_EQ(a.placement.flipped, b.placement.flipped);
        EXPECT_EQ(a.textColor, b.textColor);
        EXPECT_EQ(a.outlineColor, b.outlineColor);
        EXPECT_EQ(a.outlineWidth, b.outlineWidth);
        EXPECT_EQ(a.shadowOpacity, b.shadowOpacity);
        EXPECT_EQ(a.backgroundColor, b.backgroundColor);
        EXPECT_EQ(a.alignment, b.alignment);
        EXPECT_EQ(a.opacity, b.opacity);
        EXPECT_EQ(a.order, b.order);
    }
    // The new views show what the old ones did.
    const Comparison views = compare(preview, copy.preview());
    EXPECT_TRUE(views.agrees()) << views;

    // Moved, turned and restyled, the old views come back to the greeting (an undo).
    for (StickerView* view : scene.views()) {
        // Every property that the undo has to restore is disturbed, in amounts well beyond the
        // comparison's tolerance.
        view->setCentre(view->centre() + QPointF(30, -12));
        view->setAngle(view->angle() + 50);
        view->setScale(view->scale() * 0.7);
        view->flip();
        if (auto* label = dynamic_cast<CaptionLabel*>(view->contentView())) {
            CaptionStyle style = label->style();
            style.textColor = Qt::green;
            style.font = face("BillionDreams", 30);
            label->setStyle(style);
            label->setText("Something else");
        }
    }
    // Makes sure the changes reached the greeting, since otherwise the restore would pass without
    // doing anything.
    ASSERT_NE(scene.greeting(), original);
    const QList<StickerView*> views2 = scene.views();
    // Two counters are enough because views() and both lists of the greeting run from bottom to
    // top, and nothing above changed the stacking.
    size_t sticker = 0, caption = 0;
    for (StickerView* view : views2) {
        if (dynamic_cast<CaptionLabel*>(view->contentView()))
            OverlayItems::applyCaption(*view, original.captions[caption++], scene.overlay->size());
        else
            OverlayItems::applySticker(*view, original.stickers[sticker++], scene.overlay->size());
    }
    const Greeting restored = scene.greeting();
    for (size_t i = 0; i < original.captions.size(); ++i) {
        EXPECT_EQ(restored.captions[i].font, original.captions[i].font);
        EXPECT_EQ(restored.captions[i].text, original.captions[i].text);
        // Looser than for fresh views: the box may differ by up to two points of a 390-point
        // preview, about 0.005. Sticker values are not checked here; the picture comparison below
        // covers them.
        EXPECT_NEAR(restored.captions[i].fontSize, original.captions[i].fontSize, 1e-3);
        EXPECT_NEAR(restored.captions[i].box.width(), original.captions[i].box.width(), 2.0 / 390);
    }
    const Comparison undone = compare(preview, scene.preview());
    EXPECT_TRUE(undone.agrees()) << undone;
}

TEST_F(PreviewAndMovie, DrawsTheSameOffTheGuiThread) {
    // Read on this thread because it comes from widgets, which belong to the GUI thread. The
    // worker gets only the finished data.
    const Greeting greeting = scene.greeting();
    const QImage here = drawn(greeting);
    // Starts as a failure, so success can only come from the worker's assignment.
    Result<QImage> there = failure("not drawn");
    std::thread worker([&] { there = GreetingOverlay::draw(greeting, movie); });
    // The join comes before the result is read, so the two threads never use it at the same time.
    worker.join();
    ASSERT_TRUE(there.ok()) << there.error().toStdString();
    // Compared pixel for pixel, without the tolerances used against the preview.
    EXPECT_EQ(there.value(), here);
}

TEST(GreetingOverlay, PlacesByFractionsOfTheWidthAndHeightAndSizesByTheShorterSide) {
    Greeting square;
    Greeting::Sticker sticker;
    sticker.name = "Bday3";
    // The shorter side is 1080 in both pictures, so the sticker is 540 px in each, although one
    // picture is 1920 wide.
    sticker.size = 0.5;
    square.stickers.push_back(sticker);
    Greeting::Caption caption;
    caption.text = "Hello";
    caption.placement.centre = {0.5, 0.9};
    square.captions.push_back(caption);
    Greeting wide = square;
    // 0.25 of 1920 is 480 and 0.75 of 1920 is 1440, against the middle at 540 in the square
    // picture: shifts of -60 and +900.
    wide.stickers[0].placement.centre = {0.25, 0.5};
    wide.captions[0].placement.centre = {0.75, 0.9};

    const QImage inSquare = drawn(square, QSize(1080, 1080));
    const QImage inWide = drawn(wide, QSize(1920, 1080));
    ASSERT_EQ(inWide.size(), QSize(1920, 1080));
    EXPECT_EQ(inWide.format(), QImage::Format_ARGB32_Premultiplied);
    // The same shapes, moved: the sticker from x 540 to 480, the caption from x 540 to 1440.
    auto part = [](const QImage& picture, const QRect& area) { return covered(picture.copy(area)); };
    // The areas split the picture at y 900, so each box holds one item. The caption area is wider
    // than the square picture; QImage::copy fills the excess with transparent pixels, which add
    // nothing to the box.
    const QRect stickerArea(0, 0, 1080, 900), captionArea(0, 900, 1920, 180);
    EXPECT_EQ(part(inWide, stickerArea), part(inSquare, stickerArea).translated(-60, 0));
    const QRect squareWords = part(inSquare, captionArea), wideWords = part(inWide, captionArea);
    EXPECT_EQ(wideWords.size(), squareWords.size());
    // The centre of a QRect is a whole number, so one pixel of rounding is allowed.
    EXPECT_NEAR(wideWords.center().x(), squareWords.center().x() + 900, 1);
    EXPECT_EQ(wideWords.top(), squareWords.top());
}

TEST(GreetingOverlay, StackingOrderMergesByOrderStickersFirstOnTies) {
    Greeting greeting;
    greeting.stickers.resize(3);
    greeting.captions.resize(2);
    greeting.stickers[0].order = 2;
    greeting.stickers[1].order = 0;
    greeting.stickers[2].order = 2;
    greeting.captions[0].order = 1;
    greeting.captions[1].order = 2;
    using L = GreetingOverlay::Layer;
    // Order 0 is sticker 1 and order 1 is caption 0. Three items share order 2: stickers 0 and 2
    // come first, in list order, then caption 1.
    const std::vector<L> expected = {
        {L::Sticker, 1}, {L::Caption, 0}, {L::Sticker, 0}, {L::Sticker, 2}, {L::Caption, 1}};
    EXPECT_EQ(GreetingOverlay::stackingOrder(greeting), expected);
}

TEST(GreetingOverlay, AMissingPictureOrFontIsNamed) {
    Greeting greeting;
    Greeting::Sticker missing;
    missing.name = "Bday999";
    greeting.stickers.push_back(missing);
    Result<QImage> drawnPicture = GreetingOverlay::draw(greeting, movie);
    ASSERT_FALSE(drawnPicture.ok());
    EXPECT_EQ(drawnPicture.error(), "The sticker picture Bday999 is missing.");

    // Each earlier cause is removed before the next is added, so the message can only come from
    // the one under test.
    greeting.stickers.clear();
    greeting.frame = "frame99";
    drawnPicture = GreetingOverlay::draw(greeting, movie);
    ASSERT_FALSE(drawnPicture.ok());
    EXPECT_EQ(drawnPicture.error(), "The frame picture frame99 is missing.");

    greeting.frame.clear();
    Greeting::Caption caption;
    caption.text = "Hello";
    caption.font = "NoSuchFont";
    greeting.captions.push_back(caption);
    drawnPicture = GreetingOverlay::draw(greeting, movie);
    ASSERT_FALSE(drawnPicture.ok());
    EXPECT_EQ(drawnPicture.error(), "The font NoSuchFont is missing.");

    QWidget overlay;
    overlay.resize(390, 390);
    // Making a view from the same sticker must fail with the same message as drawing it.
    const Result<StickerView*> made = OverlayItems::makeSticker(missing, &overlay);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), "The sticker picture Bday999 is missing.");
}

TEST(GreetingOverlay, AnEmptyGreetingIsATransparentPicture) {
    const QImage picture = drawn(Greeting(), QSize(64, 48));
    ASSERT_EQ(picture.size(), QSize(64, 48));
    EXPECT_TRUE(covered(picture).isEmpty());
    // A default QSize is invalid, so there is no picture to draw on and the call must report a
    // failure, even for an empty greeting.
    EXPECT_FALSE(GreetingOverlay::draw(Greeting(), QSize()).ok());
}

TEST(OverlayItems, EveryCatalogueFontIsReadBackByName) {
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        // The length is passed along because the name is a view of characters and need not end
        // with a zero.
        const QString name = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
        EXPECT_EQ(OverlayItems::fontName(face(name, 30)), name);
    }
    // A font outside the catalogue gives an empty name.
    EXPECT_EQ(OverlayItems::fontName(QFont()), QString());
}

// The editor itself: a frame and a sticker chosen from their strips, a caption typed; its overlay's snapshot.
class EditorPreview : public EditorOnScreen {};

TEST_F(EditorPreview, TheEditorsSnapshotIsTheGreetingsDrawing) {
    face("Helvetica Neue", 30); // registered, so the caption has its face at once
    // The overlay view appears only after the editor has started, so the test waits up to 10
    // seconds before touching the panels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 10000));
    editor->framePanel->open();
    QAbstractButton* frameButton = waitForButton("frame6");
    ASSERT_NE(frameButton, nullptr);
    frameButton->click();

    editor->stickerPanel->open();
    QAbstractButton* cards = waitForButton("stickerCategory1");
    ASSERT_NE(cards, nullptr);
    cards->click();
    editor->stickerPanel->stickerCellSelected(3);
    StickerView* card = editor->selectedStickerView();
    ASSERT_TRUE(card);
    // Offsets are relative to where the editor placed the sticker, so the test does not depend on
    // that position.
    card->setCentre(card->centre() + QPointF(-70, 60));
    card->setAngle(-30);
    card->setScale(1.2);
    card->flip();
    editor->addTextSticker("Many happy returns");
    StickerView* words = editor->selectedStickerView();
    // The new caption must have taken over the selection, since the colour below goes to the
    // selected one.
    ASSERT_NE(words, card);
    editor->textStylePanel->openOverPreview();
    editor->textStylePanel->colorPickerViewDidSelectItemAt(9); // TEXT tab: a colour for the selected caption
    words->setAngle(12);
    words->setCentre(words->centre() + QPointF(0, -110));

    Greeting greeting;
    // OverlayItems::read returns only stickers and captions, so the frame is filled in from the
    // catalogue, at the index of the button clicked above.
    greeting.frame = editor->catalogues.frameArray[6];
    OverlayItems::Items items = OverlayItems::read(*editor->overlayView);
    ASSERT_EQ(items.stickers.size(), 1u);
    ASSERT_EQ(items.captions.size(), 1u);
    EXPECT_EQ(items.stickers[0].name, editor->catalogues.sticker2DArray[1][3]);
    EXPECT_EQ(items.captions[0].font, "Helvetica Neue");
    // (The colour brings the text panel's chosen face along, at the entry screen's 25 points.)
    EXPECT_NEAR(items.captions[0].fontSize,
                OverlayScene::label(words)->style().font.pointSizeF() / editor->overlayView->width(), 1e-9);
    greeting.stickers = items.stickers;
    greeting.captions = items.captions;

    words->setShowEditingHandles(false); // the selected caption's handles are no part of the picture
    // Taken after the handles are hidden and with no change to the items since they were read, so
    // both pictures describe the same state.
    const QImage preview = stretched(snapshot(*editor->overlayView), movie);
    const QImage drawing = drawn(greeting);
    save(preview, "editor-preview.png");
    save(drawing, "editor-drawing.png");
    const Comparison whole = compare(preview, drawing);
    EXPECT_TRUE(whole.agrees()) << whole;
    std::cout << "editor overlay: " << whole << std::endl;
}

/*
 * Converts between the sticker views on the editor's overlay and the greeting's stickers and
 * captions. Positions are stored as fractions of the overlay's width and height, lengths as
 * fractions of its shorter side, so items keep their proportions on an overlay of another size.
 * read collects the visible items through sticker and caption; makeSticker and makeCaption build
 * views and leave the reverse conversion to applySticker and applyCaption. Names that a view
 * cannot express itself, of a sticker picture or a requested font, travel as dynamic properties.
 */
#include "editor/OverlayItems.h"

#include "greeting/GreetingOverlay.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StickerView.h"

#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace OverlayItems {
namespace {
const char* const stickerNameProperty = "wishreelStickerName";
// The catalogue font a caption label was last asked to show (its face may still be coming).
const char* const fontNameProperty = "wishreelFontName";

double shorterSide(QSizeF size) {
    return std::min(size.width(), size.height());
}

// The overlay must have a size, which sticker and caption check first. In an overlay of 300 × 600
// a centre at (150, 150) becomes (0.5, 0.25).
Greeting::Placement placementOf(const StickerView& view, QSizeF overlay) {
    return {{view.centre().x() / overlay.width(), view.centre().y() / overlay.height()},
            view.angle(),
            view.isFlipped()};
}

// Turns, mirrors and moves the view to `placement` (moving last: it lays the view out again).
void place(StickerView& view, const Greeting::Placement& placement, QSizeF overlay) {
    view.setAngle(placement.angle);
    // flip toggles, so it is called only when the view's state differs from the wanted one.
    if (view.isFlipped() != placement.flipped) view.flip();
    view.setCentre({placement.centre.x() * overlay.width(), placement.centre.y() * overlay.height()});
}

double pointSizeOf(const QFont& font) {
    // A QFont set in pixels reports a point size of -1; its pixel size is used then, and 0 if it
    // has neither.
    return font.pointSizeF() > 0 ? font.pointSizeF() : std::max(font.pixelSize(), 0);
}
} // namespace

void setStickerName(StickerView& view, const QString& name) {
    view.setProperty(stickerNameProperty, name);
}

QString stickerName(const StickerView& view) {
    return view.property(stickerNameProperty).toString();
}

QString fontName(const QFont& font) {
    // The family a font file declares may name the weight too ("Poppins Medium"): the longest
    // bundled family it starts with wins.
    const QString family = font.family();
    // An alias must also match weight and slant before it counts as the longest, so a bundled
    // family with the wrong style cannot block a shorter one that fits. Of equally long matches
    // the first stays; with no match the result is empty.
    qsizetype longest = 0;
    QString found;
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        const QString bundled = QString::fromLatin1(alias.family.data(), qsizetype(alias.family.size()));
        if (bundled.size() <= longest || !family.startsWith(bundled, Qt::CaseInsensitive)) continue;
        if (font.weight() != alias.weight || font.italic() != alias.italic) continue;
        longest = bundled.size();
        found = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
    }
    return found;
}

std::optional<Greeting::Sticker> sticker(const StickerView& view, QSizeF overlay) {
    const auto* content = dynamic_cast<const ImageView*>(view.contentView());
    // Empty for content that is no picture, and for an overlay without a size, which would mean
    // dividing by zero.
    if (!content || !(shorterSide(overlay) > 0)) return std::nullopt;
    Greeting::Sticker sticker;
    sticker.name = stickerName(view);
    sticker.placement = placementOf(view, overlay);
    // A picture 100 wide at scale 1.5 on an overlay whose shorter side is 300 is stored as 150 /
    // 300 = 0.5; applySticker reverses this.
    sticker.size = content->width() * view.scale() / shorterSide(overlay);
    return sticker;
}

std::optional<Greeting::Caption> caption(const StickerView& view, QSizeF overlay) {
    const auto* label = dynamic_cast<const CaptionLabel*>(view.contentView());
    if (!label || !(shorterSide(overlay) > 0)) return std::nullopt;
    // Content units to lengths: the view's scale, then the overlay's shorter side.
    const double length = view.scale() / shorterSide(overlay);
    const CaptionStyle& style = label->style();
    Greeting::Caption caption;
    caption.text = label->text();
    caption.font = fontName(style.font);
    // A face that matches no alias falls back to the name last requested for the label, then to a
    // default caption's font, so the stored name is not left empty merely because the face is
    // unknown.
    if (caption.font.isEmpty()) caption.font = label->property(fontNameProperty).toString();
    if (caption.font.isEmpty()) caption.font = Greeting::Caption().font;
    caption.fontSize = pointSizeOf(style.font) * length;
    caption.textColor = style.textColor;
    caption.outlineColor = style.strokeColor;
    caption.outlineWidth = style.strokeWidth;
    caption.shadowColor = style.shadowColor;
    caption.shadowOpacity = style.shadowOpacity;
    caption.shadowOffset = style.shadowOffset * length;
    caption.shadowBlur = style.shadowBlur * length;
    caption.backgroundColor = style.backgroundColor;
    caption.letterSpacing = style.letterSpacing * length;
    caption.lineSpacing = style.lineSpacing * length;
    caption.alignment = style.alignment;
    caption.opacity = style.opacity;
    caption.placement = placementOf(view, overlay);
    caption.box = QSizeF(label->textBox().size()) * length;
    return caption;
}

Items read(const QWidget& overlay) {
    Items items;
    int order = 0;
    // Qt moves a raised widget to the end of its parent's children, so this walk goes from bottom
    // to top. Both lists share one counter: a sticker, a caption and a sticker get 0, 1 and 2,
    // which keeps their stacking across the lists.
    for (QObject* child : overlay.children()) {
        const auto* view = dynamic_cast<const StickerView*>(child);
        if (!view || view->isRemoved() || view->isHidden()) continue;
        if (auto picture = sticker(*view, overlay.size())) {
            picture->order = order++;
            items.stickers.push_back(*picture);
        } else if (auto words = caption(*view, overlay.size())) {
            words->order = order++;
            items.captions.push_back(*words);
        }
    }
    return items;
}

void applySticker(StickerView& view, const Greeting::Sticker& sticker, QSizeF overlay) {
    // Content that has no width yet is taken as stickerSide wide, which also avoids a division by
    // zero.
    const double side = view.contentView()->width() > 0 ? view.contentView()->width() : stickerSide;
    view.setScale(sticker.size * shorterSide(overlay) / side);
    setStickerName(view, sticker.name);
    place(view, sticker.placement, overlay);
}

void applyCaption(StickerView& view, const Greeting::Caption& caption, QSizeF overlay,
                  std::function<void(const QString& problem)> missing) {
    auto* label = dynamic_cast<CaptionLabel*>(view.contentView());
    if (!label) return;
    // The label is laid out with its font at the caption layout size, as the editor makes it and as
    // the drawing lays it out, and the view scaled to the caption's size (within the view's limits).
    auto sizeLabel = [&](double scale) {
        // The box is given in label units, before the view's scale: 0.6 of a shorter side of 300
        // at scale 1.5 is 120 units, which shows as 180. A larger scale therefore needs a smaller
        // label.
        const QSizeF box = caption.box * (shorterSide(overlay) / scale);
        label->setTextBoxGeometry(QRect(0, 0, qRound(box.width()), qRound(box.height())));
    };
    // A caption without a positive font size keeps the scale the view already has.
    const double wanted = caption.fontSize > 0
                              ? caption.fontSize * shorterSide(overlay) / GreetingOverlay::captionLayoutSize
                              : view.scale();
    sizeLabel(wanted);
    view.setScale(wanted);
    // The view may have limited the scale; the label is then sized again for the scale in force,
    // so the box keeps its stored size on the overlay.
    if (view.scale() != wanted) sizeLabel(view.scale());
    const double side = shorterSide(overlay) / view.scale();
    label->setText(caption.text);
    // Until the caption's face comes, the one shown stays when it is that face, else a stand-in.
    const QFont shown = label->style().font;
    label->setStyle(
        GreetingOverlay::captionStyle(caption, side, fontName(shown) == caption.font ? shown : QFont()));
    // Recorded before the font is requested, since stillWanted compares against it. A callback for
    // a label that is gone, or that has been given another font since, does nothing.
    label->setProperty(fontNameProperty, caption.font);
    const QString name = caption.font;
    const QPointer<CaptionLabel> guarded = label;
    auto stillWanted = [guarded, name] { return guarded && guarded->property(fontNameProperty) == name; };
    Fonts::withFont(
        name, pointSizeOf(label->style().font), label,
        [guarded, stillWanted](const QFont& font) {
            if (!stillWanted()) return;
            CaptionStyle style = guarded->style();
            // Only the face is replaced: the style and point size are read when the font arrives,
            // so changes made in the meantime survive.
            const double size = pointSizeOf(style.font);
            style.font = font;
            if (size > 0) style.font.setPointSizeF(size);
            guarded->setStyle(style);
        },
        [stillWanted, name, missing = std::move(missing)] {
            if (stillWanted() && missing) missing("The font " + name + " is missing.");
        });
    place(view, caption.placement, overlay);
}

Result<ImageView*> stickerContent(const QString& name) {
    const QImage image = Bundle::imageNamed(name);
    if (image.isNull()) return failure("The sticker picture " + name + " is missing.");
    // Created without a parent once the picture is known to exist; the caller has to pass it on to
    // an owner.
    auto* content = new ImageView;
    content->setGeometry(0, 0, int(stickerSide), int(stickerSide));
    content->setImage(image);
    content->setContentMode(ImageView::AspectFit);
    return content;
}

Result<StickerView*> makeSticker(const Greeting::Sticker& sticker, QWidget* overlay) {
    // The content comes first, so a missing picture returns its error before any view is put on
    // the overlay.
    Result<ImageView*> content = stickerContent(sticker.name);
    if (!content) return failure(content.error());
    auto* view = new StickerView(content.value(), overlay, QRectF(overlay->rect()).center());
    applySticker(*view, sticker, overlay->size());
    // A new item goes on top, so rebuilding a saved stack means making the items in ascending
    // order, stickers and captions mixed.
    view->raise();
    view->show();
    return view;
}

StickerView* makeCaption(const Greeting::Caption& caption, QWidget* overlay,
                         std::function<void(const QString& problem)> missing) {
    auto* view = new StickerView(new CaptionLabel, overlay, QRectF(overlay->rect()).center());
    // A missing font does not prevent the caption: the view is returned either way and the problem
    // goes to the callback.
    applyCaption(*view, caption, overlay->size(), std::move(missing));
    view->raise();
    view->show();
    return view;
}

} // namespace OverlayItems

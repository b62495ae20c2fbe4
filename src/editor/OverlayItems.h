#pragma once
// The editor's stickers and captions as greeting items, and back. Over the
// preview each is a StickerView: a picture sticker hosts an ImageView of
// stickerSide × stickerSide points showing its picture AspectFit, a caption
// hosts a CaptionLabel whose text box sits inside the label's margin. The
// greeting measures in fractions of the picture (GreetingOverlay draws it); the
// views measure in points of the overlay they lie on.
//
// - A picture sticker's catalogue name is not in its picture: it is carried as a
//   property of its StickerView (setStickerName, set where the editor places it).
// - A caption's font name is read back from its face (the bundled family, weight
//   and slant); while a face is still coming, the name asked for (a property of
//   the label, set by applyCaption) stands; a stand-in face counts as the default.
// - Stacking order is the views' order among the overlay's children (the
//   preview's stacking: a selected sticker is raised), shown views only.
//
// GUI thread only.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class ImageView;
class QFont;
class QWidget;
class StickerView;

namespace OverlayItems {

// The side of a picture sticker's content, in points, before the sticker view's scale.
inline constexpr double stickerSide = 100;

void setStickerName(StickerView& view, const QString& name);
QString stickerName(const StickerView& view); // empty when never set

// The catalogue font name of a caption face made by Fonts; empty for any other face.
QString fontName(const QFont& font);

// Views → greeting. `overlay` is the size, in points, of the view the sticker views lie on.
// Nothing for a view that is not a picture sticker (resp. a caption).
std::optional<Greeting::Sticker> sticker(const StickerView& view, QSizeF overlay);
std::optional<Greeting::Caption> caption(const StickerView& view, QSizeF overlay);

struct Items {
    std::vector<Greeting::Sticker> stickers;
    std::vector<Greeting::Caption> captions;
};
// Every shown sticker view on `overlay` (removed and hidden ones left out), bottom to
// top; `order` numbers them 0, 1, 2… across both lists.
Items read(const QWidget& overlay);

// Greeting → views: places and styles an existing view. A picture sticker's scale
// follows the size (its picture stays as it is: a new name needs a new view); a
// caption's label gets its font at GreetingOverlay::captionLayoutSize (the editor's
// caption size) and a text box to match, and the view the scale that gives the size.
// A font not yet registered comes through the event loop; `missing` is told
// ("The font X is missing.") when it cannot come.
void applySticker(StickerView& view, const Greeting::Sticker& sticker, QSizeF overlay);
void applyCaption(StickerView& view, const Greeting::Caption& caption, QSizeF overlay,
                  std::function<void(const QString& problem)> missing = {});

// A picture sticker's content as the editor makes it; an error naming a missing picture.
Result<ImageView*> stickerContent(const QString& name);
// New views on `overlay`, placed, on top of the others, shown, without handles.
Result<StickerView*> makeSticker(const Greeting::Sticker& sticker, QWidget* overlay);
StickerView* makeCaption(const Greeting::Caption& caption, QWidget* overlay,
                         std::function<void(const QString& problem)> missing = {});

} // namespace OverlayItems

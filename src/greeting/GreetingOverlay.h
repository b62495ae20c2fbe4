#pragma once
// The greeting's overlay: the one transparent picture laid over every frame of
// the movie — the frame picture over the whole picture, then the stickers and
// captions in stacking order. The renderer draws it at the movie's size, the
// editor and the command line draw it from the same greeting, so what the
// preview shows is what the movie shows.
//
// Drawing reads the bundle and waits for fonts (Fonts::fontWithName), so it
// runs off the GUI thread (inside a media job); nothing here touches a widget.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"
#include "platform/ui/CaptionDrawing.h"

#include <QImage>
#include <QSize>
#include <vector>

namespace GreetingOverlay {

// A caption is laid out with its font at this size, in units of its own, and scaled as a
// whole to its size over the picture, as the editor lays out a caption's label at its
// caption size and scales the sticker view. Qt rounds a face's pixel size and line
// heights to whole units, so a layout at another size could wrap, shrink or place the
// text differently; this way the movie's caption is shaped as the preview's.
inline constexpr double captionLayoutSize = 30;

// One sticker or caption, as an index into its list.
struct Layer {
    enum Kind { Sticker, Caption } kind;
    size_t index;
    bool operator==(const Layer&) const = default;
};

// The greeting's stickers and captions bottom to top: ascending `order`; on equal
// orders stickers first, then each list in its own order.
std::vector<Layer> stackingOrder(const Greeting& greeting);

// The caption's look in a drawing whose picture's shorter side measures `side` units:
// every length converted to those units, the font `font` at the caption's size.
CaptionStyle captionStyle(const Greeting::Caption& caption, double side, QFont font);
// The units the shorter side measures when the caption's font is captionLayoutSize units
// (0 for a caption without a font size).
double captionUnitsPerSide(const Greeting::Caption& caption);

// The overlay as a transparent ARGB32 premultiplied picture of `size`: the frame
// stretched over it, the stickers fitted into their squares and the captions in
// their boxes, each turned and mirrored about its centre. A missing picture or
// font is an error naming it ("The sticker picture Bday3 is missing.").
Result<QImage> draw(const Greeting& greeting, QSize size);

} // namespace GreetingOverlay

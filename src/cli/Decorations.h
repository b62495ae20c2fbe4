#pragma once
// The decorations `render` lays over a slideshow, as the editor's panels place
// them: a frame from the frame strip, a theme from the theme strip, picture
// stickers at chosen places and captions.
#include "Captions.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QImage>
#include <QPointF>
#include <vector>

namespace cli {

struct StickerPlacement {
    QImage image;
    QPointF centre; // in movie pixels
    double degrees; // turned clockwise
};

struct Decorations {
    QImage frame; // null: none
    Url theme;    // the theme's GIF; empty: none
    std::vector<StickerPlacement> stickers;
    std::vector<CaptionRequest> captions; // over the stickers

    bool isEmpty() const { return frame.isNull() && theme.isEmpty() && stickers.empty() && captions.empty(); }
};

// The --frame, --theme and --sticker options of a command.
class DecorationOptions {
  public:
    // Adds the options to `parser`.
    explicit DecorationOptions(QCommandLineParser& parser);
    // The decorations asked for, or why one cannot be used (an unknown frame, theme or sticker).
    Result<Decorations> read(const QCommandLineParser& parser) const;

  private:
    QCommandLineOption frame_;
    QCommandLineOption theme_;
    QCommandLineOption sticker_;
};

// Lays the decorations over `movie` in the editor's order, the theme baked first and
// then the frame and the stickers in one composition, and puts the result at
// `output` (replacing what is there). `movie` is removed. Returns the exit code.
int decorate(const Url& movie, const Decorations& decorations, const QString& output);

} // namespace cli

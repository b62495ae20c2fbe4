#pragma once
// The decorations `render` lays over a slideshow, as the editor's panels place
// them: a frame from the frame strip, a theme from the theme strip, glitter and
// picture stickers at chosen places. They become the greeting's decorations.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace cli {

// The --frame, --theme, --glitter and --sticker options of a command.
class DecorationOptions {
  public:
    // Adds the options to `parser`.
    explicit DecorationOptions(QCommandLineParser& parser);
    // Puts the decorations asked for into `greeting`, or tells why one cannot be used (an
    // unknown frame, theme, glitter or sticker).
    Done read(const QCommandLineParser& parser, Greeting& greeting) const;

  private:
    QCommandLineOption frame_;
    QCommandLineOption theme_;
    QCommandLineOption glitter_;
    QCommandLineOption sticker_;
};

} // namespace cli

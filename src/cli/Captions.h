#pragma once
// The captions `render` writes over a slideshow, placed as the editor's text
// panel places them: each one across the preview's width, 40 points in from
// either side, in a catalogue font at 30 points, stacked about the middle.
#include "greeting/Greeting.h"
#include "platform/foundation/Result.h"

#include <QColor>
#include <QCommandLineParser>
#include <QString>
#include <vector>

namespace cli {

// The repeatable --text option and the --font and --text-color options that
// style the --text before them.
class CaptionOptions {
  public:
    static constexpr const char* defaultFont = "Helvetica Neue";

    // Adds the options to `parser`.
    explicit CaptionOptions(QCommandLineParser& parser);
    // The captions among `arguments` (the command's arguments, already parsed by
    // `parser`), in the order given, stacked about the picture's middle; or why one
    // cannot be used.
    Result<std::vector<Greeting::Caption>> read(const QCommandLineParser& parser,
                                                const QStringList& arguments) const;

  private:
    QCommandLineOption text_;
    QCommandLineOption font_;
    QCommandLineOption color_;
};

} // namespace cli

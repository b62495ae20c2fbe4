#pragma once
// The captions `render` writes over a slideshow, drawn as the editor's text
// panel draws them: each one in the middle of the preview's width, 40 points
// in from either side, in a catalogue font at 30 points.
#include "platform/foundation/Result.h"

#include <QColor>
#include <QCommandLineParser>
#include <QImage>
#include <QString>
#include <vector>

namespace cli {

struct CaptionRequest {
    QString text;
    QString fontName; // a name of the font catalogue
    QColor color;
};

// The repeatable --text option and the --font and --text-color options that
// style the --text before them.
class CaptionOptions {
  public:
    static constexpr const char* defaultFont = "Helvetica Neue";

    // Adds the options to `parser`.
    explicit CaptionOptions(QCommandLineParser& parser);
    // The captions among `arguments` (the command's arguments, already parsed by
    // `parser`), in the order given; or why one cannot be used.
    Result<std::vector<CaptionRequest>> read(const QCommandLineParser& parser,
                                             const QStringList& arguments) const;

  private:
    QCommandLineOption text_;
    QCommandLineOption font_;
    QCommandLineOption color_;
};

// The captions over a transparent picture of `size`, stacked about its middle,
// drawn on the editor's preview and stretched onto the picture as the editor's
// overlay is.
QImage drawCaptions(const std::vector<CaptionRequest>& captions, QSize size);

} // namespace cli

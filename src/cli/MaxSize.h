#pragma once
// --max-size MB of the commands that write a movie: the movie written is made to fit that size
// (at most MB million bytes), encoded again in two passes when it is larger.
#include "platform/foundation/Result.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdint>
#include <optional>

namespace cli::maxsize {

QCommandLineOption option();
// The limit in bytes; none when the option is absent. A value that is not a positive number is
// a one-line error.
Result<std::optional<int64_t>> limit(const QCommandLineParser& parser, const QCommandLineOption& option);
// Makes the finished `movie` fit `maxBytes` where it lies; the command's exit code. A movie that
// cannot be made to fit is removed, with the reason on standard error.
int fitInPlace(const QString& movie, int64_t maxBytes);

} // namespace cli::maxsize

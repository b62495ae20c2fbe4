#pragma once
// One command's arguments, read with QCommandLineParser. Every command has
// --help; an unknown option, a missing value or an unusable one is reported as
// one line on standard error with exit code 2.
#include "platform/foundation/Result.h"

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace cli {

class CommandLine {
  public:
    // `synopsis` follows "wishreel-cli COMMAND" on the help's usage line.
    CommandLine(QString command, QString synopsis, const QString& description);

    QCommandLineParser parser;

    // Reads the arguments after the command's name. Returns the exit code when
    // the command has nothing more to do: its help was shown, or an argument is unusable.
    std::optional<int> parse(const QStringList& arguments);

    // The option's value as a time in seconds (a finite number, not negative);
    // none when the option is neither given nor has a default.
    Result<std::optional<double>> seconds(const QCommandLineOption& option) const;

    // A file the command is to write, as an absolute path: its folder must exist and it
    // must not be one of the command's input files.
    static Result<QString> outputFile(const QString& path, const QStringList& inputs);

  private:
    QString command_;
    QString synopsis_;
    QCommandLineOption help_;
};

} // namespace cli

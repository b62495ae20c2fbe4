#pragma once
// One command's arguments, read with QCommandLineParser. Every command has
// --help, which ends with the exit codes; an unknown option, a missing value or
// an unusable one is reported as one line on standard error with exit code 2.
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

    // The option naming a file the command writes (-o OUT, or `names` when given), for the
    // caller to add. The first one also offers -y/--overwrite and -q/--quiet.
    QCommandLineOption outputOption(const QString& valueName, const QString& description,
                                    const QStringList& names = {"o", "output"});

    // Reads the arguments after the command's name. Returns the exit code when
    // the command has nothing more to do: its help was shown, or an argument is unusable.
    std::optional<int> parse(const QStringList& arguments);

    // The option's value as a time in seconds (a finite number, not negative);
    // none when the option is neither given nor has a default.
    Result<std::optional<double>> seconds(const QCommandLineOption& option) const;

    // A file the command is to write, as an absolute path: its folder must exist, it must
    // not be one of the command's input files (not even with -y), and an existing file is
    // refused unless -y was given.
    Result<QString> outputFile(const QString& path, const QStringList& inputs) const;

  private:
    QString command_;
    QString synopsis_;
    QCommandLineOption help_;
    QCommandLineOption overwrite_;
    QCommandLineOption quiet_;
    bool writesFiles_ = false;
};

} // namespace cli

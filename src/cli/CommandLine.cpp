/*
 * Turns one command's arguments into checked values. A command calls outputOption() if it writes a
 * file, adds its own options to the public parser, and then calls parse(); seconds() and
 * outputFile() read what that call stored, so they come after it. parse() prints its own errors
 * and hands back an exit code, while the other two return the reason and leave the printing to the
 * caller.
 */
#include "CommandLine.h"

#include "Commands.h"
#include "ProgressBar.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace cli {

namespace {

const char* const exitCodes = "\nExit codes:\n"
                              "  0  done\n"
                              "  1  failed or cancelled while working (nothing is written)\n"
                              "  2  unusable arguments or input, or an output that exists without -y\n";

// Whether two names lead to the same file (links and hard links included).
bool sameFile(const QString& one, const QString& other) {
    // With an error code passed in, a path that does not exist yields false instead of an
    // exception, so an output still to be created counts as different from the inputs.
    std::error_code error;
    return std::filesystem::equivalent(one.toStdString(), other.toStdString(), error);
}

} // namespace

CommandLine::CommandLine(QString command, QString synopsis, const QString& description)
    : command_(std::move(command)), synopsis_(std::move(synopsis)),
      help_(QStringList{"h", "help"}, "Shows this help."),
      overwrite_(QStringList{"y", "overwrite"}, "Replaces an output file that exists (never an input)."),
      quiet_(QStringList{"q", "quiet"}, "Shows no progress.") {
    parser.setApplicationDescription(description);
    parser.addOption(help_);
}

QCommandLineOption CommandLine::outputOption(const QString& valueName, const QString& description,
                                             const QStringList& names) {
    // Registered once only: the parser refuses an option whose name it already has. A command that
    // never gets here has no -y or -q at all.
    if (!writesFiles_) parser.addOptions({overwrite_, quiet_});
    writesFiles_ = true;
    return QCommandLineOption(names, description, valueName);
}

std::optional<int> CommandLine::parse(const QStringList& arguments) {
    // The parser skips the first entry as the program's name; without this one the first real
    // argument would be lost.
    if (!parser.parse(QStringList{"wishreel-cli"} + arguments)) {
        QString reason = parser.errorText();
        // The reason is followed by a bracketed hint, so its full stop would land mid-sentence.
        if (reason.endsWith('.')) reason.chop(1);
        return fail(QString("%1: %2 (wishreel-cli %1 --help lists the options)").arg(command_, reason));
    }
    if (parser.isSet(help_)) {
        // The parser's own usage line names the program file; ours names the command.
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'), "Usage: wishreel-cli " + command_ + " " + synopsis_);
        std::fputs((text + exitCodes).toUtf8().constData(), stdout);
        return kExitOk;
    }
    // Asked only when outputOption() has registered -q, since the parser warns about options it
    // does not know.
    if (writesFiles_) setProgressShown(!parser.isSet(quiet_));
    return std::nullopt;
}

Result<std::optional<double>> CommandLine::seconds(const QCommandLineOption& option) const {
    // An option with a default goes on to be parsed: `frame` without --at reads "0" here and gets
    // 0, not none.
    if (!parser.isSet(option) && option.defaultValues().isEmpty()) return std::optional<double>();
    const QString text = parser.value(option);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return failure(QString("--%1 needs a time in seconds, not \"%2\"").arg(option.names().last(), text));
    return std::optional(value);
}

Result<QString> CommandLine::outputFile(const QString& path, const QStringList& inputs) const {
    const QFileInfo output(path);
    if (!output.absoluteDir().exists()) return failure("there is no folder " + output.absolutePath());
    // Tested before the -y check: an input exists too, and the later message would suggest -y,
    // which cannot help here.
    for (const QString& input : inputs)
        if (sameFile(input, path)) return failure(path + " is an input file: choose another output");
    if (output.isDir()) return failure(path + " is a folder");
    if (output.exists() && !parser.isSet(overwrite_))
        return failure(path + " already exists (-y replaces it)");
    return output.absoluteFilePath();
}

} // namespace cli

#include "CommandLine.h"

#include "Commands.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace cli {

CommandLine::CommandLine(QString command, QString synopsis, const QString& description)
    : command_(std::move(command)), synopsis_(std::move(synopsis)),
      help_(QStringList{"h", "help"}, "Shows this help.") {
    parser.setApplicationDescription(description);
    parser.addOption(help_);
}

std::optional<int> CommandLine::parse(const QStringList& arguments) {
    if (!parser.parse(QStringList{"wishreel-cli"} + arguments)) {
        QString reason = parser.errorText();
        if (reason.endsWith('.')) reason.chop(1);
        return fail(QString("%1: %2 (wishreel-cli %1 --help lists the options)").arg(command_, reason));
    }
    if (parser.isSet(help_)) {
        // The parser's own usage line names the program file; ours names the command.
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'), "Usage: wishreel-cli " + command_ + " " + synopsis_);
        std::fputs(text.toUtf8().constData(), stdout);
        return kExitOk;
    }
    return std::nullopt;
}

Result<std::optional<double>> CommandLine::seconds(const QCommandLineOption& option) const {
    if (!parser.isSet(option) && option.defaultValues().isEmpty()) return std::optional<double>();
    const QString text = parser.value(option);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return failure(QString("--%1 needs a time in seconds, not \"%2\"").arg(option.names().last(), text));
    return std::optional(value);
}

Result<QString> CommandLine::outputFile(const QString& path, const QStringList& inputs) {
    const QFileInfo output(path);
    if (!output.absoluteDir().exists()) return failure("there is no folder " + output.absolutePath());
    // Two missing files compare equal, so only an existing input can be the output.
    for (const QString& input : inputs)
        if (QFileInfo(input).exists() && QFileInfo(input) == output)
            return failure(path + " is an input file: choose another output");
    return output.absoluteFilePath();
}

} // namespace cli

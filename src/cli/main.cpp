// wishreel-cli: the media engine from the command line.
#include "Commands.h"
#include "platform/foundation/FileSizeLimit.h"
#include "platform/media/FFmpeg.h"
#include "platform/ui/PhotoLoader.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <functional>

namespace {

struct Command {
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
};

const Command commands[] = {
    {"probe", "describes a movie or sound file as JSON", cli::probe},
    {"export", "exports a movie or a part of it", cli::exportMovie},
    {"frame", "writes the picture a movie shows at a time", cli::frame},
    {"render", "makes a slideshow movie from photos", cli::render},
    {"music", "replaces a movie's sound by a song", cli::music},
    {"trim", "cuts a part of a movie, optionally as a square clip", cli::trim},
    {"filter", "recolours a movie through a colour look", cli::filter},
};

void printHelp() {
    std::fputs("Usage: wishreel-cli COMMAND [options]\n"
               "       wishreel-cli --help | --version\n\nCommands:\n",
               stdout);
    for (const Command& command : commands)
        std::printf("  %-8s %s\n", command.name, command.summary);
    std::fputs("\nwishreel-cli COMMAND --help describes a command's options.\n"
               "Exit codes: 0 done, 1 failed or cancelled while working, 2 unusable arguments or input.\n",
               stdout);
}

} // namespace

int main(int argc, char** argv) {
    FileSizeLimit::reportAsWriteError();
    // Standard error carries our own one-line reasons only, not Qt's notes about its environment.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "wishreel-cli: %s\n", qPrintable(message));
    });
    // Captions need fonts, which need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    PhotoLoader::setUpDecoders();
    // Standard error carries our own one-line reasons only: FFmpeg logs some
    // recoverable decode problems (a file that is not the picture its name says)
    // at its fatal level, which the engine lets through.
    ffmpeg::quietLogs();
    av_log_set_level(AV_LOG_QUIET);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) return cli::fail("no command given (wishreel-cli --help lists the commands)");
    const QString name = arguments.takeFirst();
    if (name == "-h" || name == "--help") {
        printHelp();
        return cli::kExitOk;
    }
    if (name == "--version") {
        std::puts("wishreel-cli " WISHREEL_VERSION);
        return cli::kExitOk;
    }
    for (const Command& command : commands)
        if (name == command.name) return command.run(arguments);
    return cli::fail("unknown command \"" + name + "\" (wishreel-cli --help lists the commands)");
}

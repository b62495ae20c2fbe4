// wishreel-cli: the media engine from the command line.
#include "Commands.h"
#include "platform/ui/PhotoLoader.h"

#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <functional>
#include <map>

namespace {

const char* usage =
    "usage: wishreel-cli probe FILE\n"
    "       wishreel-cli export IN -o OUT [--from S] [--to E] [--preset highest|m4a] [--network]\n"
    "                                     [--upright]\n"
    "       wishreel-cli frame IN --at S [--upright] -o OUT.png\n"
    "       wishreel-cli render PHOTO... [--transition NAME|INDEX] [--song NAME|FILE|none] -o OUT.mp4 "
    "[--json]\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    PhotoLoader::setUpDecoders();
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {"probe", cli::probe},
        {"export", cli::exportMovie},
        {"frame", cli::frame},
        {"render", cli::render},
    };
    QStringList arguments = app.arguments().mid(1);
    const auto command = arguments.isEmpty() ? commands.end() : commands.find(arguments.first());
    if (command == commands.end()) {
        std::fputs(usage, stderr);
        return cli::kExitBadInput;
    }
    arguments.removeFirst();
    return command->second(arguments);
}

int cli::fail(const QString& reason, int code) {
    std::fprintf(stderr, "wishreel-cli: %s\n", reason.simplified().toUtf8().constData());
    return code;
}

/*
 * Answers a lone --version without starting the app; otherwise prepares the process and ends with
 * the application's own result.
 */
#include "AppDelegate.h"
#include "MainStoryboard.h"
#include "platform/foundation/FileSizeLimit.h"
#include "platform/ui/PhotoLoader.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("wishreel " WISHREEL_VERSION);
        return 0;
    }
    // Desktops match the window with its launcher entry and icon by this name.
    QGuiApplication::setDesktopFileName("org.wishreel.Wishreel");
    FileSizeLimit::reportAsWriteError();
    PhotoLoader::setUpDecoders();
    // Must come before the application starts, which needs the screens and the scene by name.
    MainStoryboard::registerAll();
    std::exit(Application::applicationMain(argc, argv, [] { return std::make_unique<AppDelegate>(); }));
}

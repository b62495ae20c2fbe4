#include "AppDelegate.h"
#include "MainStoryboard.h"
#include "platform/foundation/FileSizeLimit.h"
#include "platform/ui/PhotoLoader.h"

#include <cstdlib>

int main(int argc, char** argv) {
    FileSizeLimit::reportAsWriteError();
    PhotoLoader::setUpDecoders();
    MainStoryboard::registerAll();
    std::exit(Application::applicationMain(argc, argv, [] { return std::make_unique<AppDelegate>(); }));
}

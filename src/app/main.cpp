#include "AppDelegate.h"
#include "MainStoryboard.h"

#include <cstdlib>

int main(int argc, char** argv) {
    MainStoryboard::registerAll();
    std::exit(Application::applicationMain(argc, argv, [] { return std::make_unique<AppDelegate>(); }));
}

/*
 * Keeps one map from identifier to factory and builds a screen by running the factory found there.
 * Registering an identifier again replaces its factory. An unknown identifier or a null result
 * ends the program through qFatal.
 */
#include "Storyboard.h"

#include <QHash>

namespace Storyboard {
namespace {
QHash<QString, Factory>& factories() {
    // Created on the first call, so a registration made during static initialisation still finds a
    // constructed map.
    static QHash<QString, Factory> map;
    return map;
}
} // namespace

void registerScreen(const QString& identifier, Factory factory) {
    factories().insert(identifier, std::move(factory));
}

std::shared_ptr<ViewController> instantiate(const QString& identifier) {
    auto it = factories().constFind(identifier);
    if (it == factories().constEnd())
        qFatal("Storyboard: no screen with identifier \"%s\"", qPrintable(identifier));
    auto vc = (*it)();
    if (!vc) qFatal("Storyboard: screen \"%s\" could not be built", qPrintable(identifier));
    return vc;
}
} // namespace Storyboard

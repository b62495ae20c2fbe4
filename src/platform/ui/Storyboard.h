#pragma once
// Builds screens by identifier. Each screen registers a factory under its
// class name; asking for an identifier nobody registered is a programming error.
#include "ViewController.h"

#include <QString>
#include <functional>
#include <memory>

namespace Storyboard {
using Factory = std::function<std::shared_ptr<ViewController>()>;

void registerScreen(const QString& identifier, Factory factory);
std::shared_ptr<ViewController> instantiate(const QString& identifier);

// instantiate() followed by the cast to the expected class, which must succeed.
template <typename T> std::shared_ptr<T> instantiateAs(const QString& identifier) {
    auto vc = std::dynamic_pointer_cast<T>(instantiate(identifier));
    if (!vc) qFatal("Storyboard: \"%s\" is not of the expected class", qPrintable(identifier));
    return vc;
}
} // namespace Storyboard

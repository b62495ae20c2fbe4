#pragma once
// Reads the bundle's pictures for the screens without holding up the GUI
// thread: a picture read before comes at once, any other is read on a thread of
// the loader's own (not the shared pool, which Qt's drawing borrows) and handed
// over on the GUI thread.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

namespace BundleImageLoader {
// Calls `show` on the GUI thread with Bundle::imageNamed(name) (null when missing): before
// returning when the picture is at hand, else later, unless `receiver` is gone by then.
void load(const QString& name, QObject* receiver, std::function<void(const QImage&)> show);
} // namespace BundleImageLoader

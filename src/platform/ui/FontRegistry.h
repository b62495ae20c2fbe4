#pragma once
// The bundle's font files, each registered with the application once: by the
// first thread that needs it, or ahead of time by the registry's own thread.
// Registering a file decodes it and makes Qt rebuild its font list, tens of
// milliseconds each, so the GUI thread never registers one: it asks and is
// answered through its event loop.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace FontRegistry {

// The family the bundle's font file `file` (in the folder "fonts") declares;
// empty when the file is missing or unreadable. Registers the file on the
// calling thread, or waits while another thread registers it. Not for the GUI
// thread of a running window (use whenRegistered there).
QString family(const QString& file);

// Calls `use` with the family of `file` (empty when the file cannot be used):
// at once when the file is registered; otherwise the registry's thread
// registers it next and `use` runs on the GUI thread afterwards, unless
// `context` is gone by then. Never waits. For the GUI thread only.
void whenRegistered(const QString& file, QObject* context, std::function<void(const QString& family)> use);

// Queues `files` for registration, in order, on the registry's own thread and
// returns at once. The thread ends when the queue is empty and stops, leaving
// the rest, when the application object goes away.
void registerInBackground(const QStringList& files);

} // namespace FontRegistry

#include "UserDefaults.h"

#include <QSettings>

namespace {
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "wishreel", "wishreel");
}
} // namespace

namespace UserDefaults {
std::optional<qint64> integerForKey(const QString& key) {
    QSettings s = settings();
    if (!s.contains(key)) return std::nullopt;
    bool ok = false;
    qint64 v = s.value(key).toLongLong(&ok);
    // A stored value that is not a whole number counts as absent.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void setInteger(const QString& key, qint64 value) {
    QSettings s = settings();
    s.setValue(key, value);
    s.sync();
}

void removeKey(const QString& key) {
    QSettings s = settings();
    s.remove(key);
    s.sync();
}
} // namespace UserDefaults

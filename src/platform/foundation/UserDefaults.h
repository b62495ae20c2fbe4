#pragma once
// Persisted user settings (QSettings under ~/.config/wishreel/).
#include <QString>
#include <optional>

namespace UserDefaults {
// The stored integer, or nothing when the key was never written.
std::optional<qint64> integerForKey(const QString& key);
void setInteger(const QString& key, qint64 value);
void removeKey(const QString& key);
} // namespace UserDefaults

#pragma once
// Whether the desktop has an application registered for a URL scheme
// (the role of asking the system whether a URL such as "fb://" can be opened).
#include <QString>

namespace SchemeHandlers {
// `url` is a scheme URL such as "instagram://app"; only its scheme counts.
bool canOpenURL(const QString& url);
} // namespace SchemeHandlers

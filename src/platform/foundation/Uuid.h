#pragma once
#include <QString>

namespace Uuid {
// A fresh random UUID in upper case without braces, e.g. "3F2504E0-4F89-41D3-9A0C-0305E82C3301".
QString string();
} // namespace Uuid

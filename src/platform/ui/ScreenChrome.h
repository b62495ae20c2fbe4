#pragma once
// Pieces every dark screen shares: its root view and its header row.
#include "LayoutView.h"

#include <QHBoxLayout>
#include <QString>
#include <QWidget>
#include <functional>

namespace ScreenChrome {
// An empty root view with the screens' dark background.
LayoutView* darkRoot(const QString& objectName);
// "‹ Back" (running onBack), the centred title, and `trailing` (or room of the same width) on the right.
// A screen with more on the right gives its title a smaller size.
QHBoxLayout* header(QWidget* root, const QString& title, std::function<void()> onBack,
                    QWidget* trailing = nullptr, double titlePointSize = 16);
} // namespace ScreenChrome

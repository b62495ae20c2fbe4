#pragma once
// The modal progress indicator: a full-window overlay with a status text and,
// for jobs that report it, a progress bar. While shown it keeps every mouse,
// touch and key event from the screen behind it.
#include <QString>
#include <QWidget>

namespace ProgressHud {
// The window the indicator covers (the app's main window).
void setHost(QWidget* window);
void show(const QString& status);
// 0…1 shows the bar; a negative value hides it.
void setProgress(double fraction);
void dismiss();
bool isVisible();
QString status();
} // namespace ProgressHud

#pragma once
// The modal progress indicator: a full-window overlay with a status text and,
// for jobs that report it, a progress bar. While shown it keeps every mouse,
// touch and key event from the screen behind it.
#include <QString>
#include <QWidget>

class MediaJob;

namespace ProgressHud {
// The window the indicator covers (the app's main window).
void setHost(QWidget* window);
void show(const QString& status);
// Whether the indicator offers to cancel the job: a job whose end the screen cannot
// do without (there is nothing to go back to) shows no Cancel.
enum class Cancel { Offered, NotOffered };
// Shows the job's progress under the status and, when offered, a Cancel button
// (Escape too) that cancels it. The caller dismisses the indicator when the job
// finishes; the job's onProgress is taken for the bar.
void showJob(const QString& status, MediaJob& job, Cancel cancel = Cancel::Offered);
// 0…1 shows the bar; a negative value hides it.
void setProgress(double fraction);
// What the bar shows, 0…1; negative while there is no bar.
double progress();
void dismiss();
bool isVisible();
QString status();
} // namespace ProgressHud

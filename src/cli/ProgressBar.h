#pragma once
// A job's progress on standard error: on a terminal a one-line bar redrawn in
// place; elsewhere (a log, a pipe) one plain line per 10 %; nothing when hidden.
#include <QString>

namespace cli {
// Whether progress is shown at all (--quiet hides it).
void setProgressShown(bool shown);
void showProgress(const QString& title, double fraction);
// Ends the job's progress: the bar's line, when a bar was shown.
void endProgress();
} // namespace cli

#pragma once
// A one-line progress bar on standard error, redrawn in place.
namespace cli {
void showProgress(double fraction);
// Ends the bar's line, when a bar was shown.
void endProgress();
} // namespace cli

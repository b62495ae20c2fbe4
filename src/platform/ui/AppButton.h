#pragma once
// Titled buttons in the app's look, so every screen draws its buttons alike:
// the title is also what a screen reader says, the pointer turns to a hand,
// the text is in the UI font.
#include "Theme.h"

#include <QPushButton>
#include <QString>

namespace AppButton {
enum class Look {
    Filled,   // the highlight colour, white title: the screen's main action
    Dark,     // a dark card, white title: the other choices on a dark sheet
    Outlined, // a highlight outline, white title: the second action on a dark screen
    Plain,    // no backing, the title in `titleColour`
};

struct Options {
    double pointSize = 13;
    bool bold = true;
    int minimumHeight = 0;
    int cornerRadius = Theme::cornerRadius;
    QString padding = "0 16px";              // CSS padding of the title
    QColor titleColour = Theme::highlight(); // for Plain
};

QPushButton* make(const QString& title, Look look, const Options& options = {});
} // namespace AppButton

#pragma once
// Choosing the items of a list with the keyboard alone. Tab and the arrow keys
// move between items and Space presses the focused one, as for any button;
// `chooseOnEnter` lets Enter and Return choose it too. The focused item wears
// a ring in the highlight colour, so the keyboard's place is always visible.
class QAbstractButton;
class QPainter;
class QRectF;

namespace KeyboardChoice {
// Enter or Return on `item` clicks it. Setting it twice has no further effect.
void chooseOnEnter(QAbstractButton* item);
// The focus ring along the inside of `bounds`.
void drawFocusRing(QPainter& painter, const QRectF& bounds, double cornerRadius);
} // namespace KeyboardChoice

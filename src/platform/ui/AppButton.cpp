/*
 * Turns a look and its options into a style sheet, which make applies to a new button together
 * with its font, cursor and accessible name. The caller receives the button without a parent and
 * has to give it an owner.
 */
#include "AppButton.h"

namespace AppButton {
namespace {
QString styleSheet(Look look, const Options& o) {
    const QString shape = QString("border-radius: %1px; padding: %2;").arg(o.cornerRadius).arg(o.padding);
    switch (look) {
    case Look::Filled:
        return "QPushButton { background: #5425DE; color: white; border: none; " + shape +
               " } QPushButton:pressed { background: #4318C0; } QPushButton:disabled { background: #B9A9F0; "
               "}";
    case Look::Dark:
        return "QPushButton { background: #2A2240; color: white; border: none; " + shape +
               " } QPushButton:pressed { background: #3A3058; }";
    case Look::Outlined:
        return "QPushButton { background: transparent; color: white; border: 2px solid #5425DE; " + shape +
               " } QPushButton:pressed { background: #2A2240; }";
    // Plain leaves the switch for the return below, the one place where titleColour is used.
    case Look::Plain:
        break;
    }
    // One arg call fills both places, so a percent sign inside the shape text is not read as
    // another place marker.
    return QString("QPushButton { background: transparent; color: %1; border: none; %2 }")
        .arg(o.titleColour.name(), shape);
}
} // namespace

QPushButton* make(const QString& title, Look look, const Options& options) {
    auto* button = new QPushButton(title);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::uiFont(options.pointSize, options.bold));
    if (options.minimumHeight > 0) button->setMinimumHeight(options.minimumHeight);
    button->setStyleSheet(styleSheet(look, options));
    return button;
}
} // namespace AppButton

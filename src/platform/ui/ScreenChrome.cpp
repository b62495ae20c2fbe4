/*
 * Builds the parts with Qt widgets and leaves placing them to the caller. The header comes back as
 * a layout without a parent, so its button and labels join the widget tree once the caller adds
 * the row to a layout in use.
 */
#include "ScreenChrome.h"

#include "AppButton.h"
#include "Theme.h"

#include <QLabel>
#include <QPushButton>

namespace ScreenChrome {
LayoutView* darkRoot(const QString& objectName) {
    auto* root = new LayoutView;
    root->setObjectName(objectName);
    // The selector names this one object, so the background is not passed on to child widgets.
    root->setStyleSheet(QString("#%1 { background: #14101F; }").arg(objectName));
    return root;
}

QHBoxLayout* header(QWidget* root, const QString& title, std::function<void()> onBack, QWidget* trailing,
                    double titlePointSize) {
    auto* back = AppButton::make("‹ Back", AppButton::Look::Plain,
                                 {.pointSize = 14, .padding = "8px", .titleColour = Qt::white});
    back->setObjectName("backBtn");
    back->setAccessibleName("Back");
    // With root as the context object, the connection ends when root is destroyed.
    QObject::connect(back, &QPushButton::clicked, root, std::move(onBack));

    auto* label = new QLabel(title);
    label->setFont(Theme::uiFont(titlePointSize, true));
    label->setStyleSheet("color: white;");
    label->setAlignment(Qt::AlignCenter);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 12, 0);
    row->addWidget(back);
    row->addWidget(label, 1);
    if (trailing)
        row->addWidget(trailing);
    else
        row->addSpacing(back->sizeHint().width());
    return row;
}
} // namespace ScreenChrome

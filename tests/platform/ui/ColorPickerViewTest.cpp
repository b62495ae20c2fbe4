/*
 * Checks that the colour picker offers distinct swatches with accessible names plus a button for
 * more, and that each click reaches only its own callback.
 */
#include "platform/ui/ColorPickerView.h"

#include <QAbstractButton>
#include <QSet>
#include <gtest/gtest.h>

TEST(ColorPickerView, OffersNamedDistinctColoursAndReportsTheChosenOne) {
    ColorPickerView picker;
    const QList<QColor> colours = picker.colors();
    ASSERT_GE(colours.size(), 24);
    // The set drops duplicates, so equal sizes mean no colour occurs twice; rgb() ignores alpha,
    // so differing in alpha alone is not enough.
    QSet<QRgb> distinct;
    for (const QColor& c : colours)
        distinct.insert(c.rgb());
    EXPECT_EQ(distinct.size(), colours.size());

    qint64 chosen = -1;
    bool more = false;
    picker.didSelectItemAt = [&](qint64 index) { chosen = index; };
    picker.moreTapped = [&] { more = true; };
    picker.showsSelection = true;
    QList<QAbstractButton*> buttons;
    for (QWidget* item : picker.subviews())
        if (auto* button = qobject_cast<QAbstractButton*>(item)) buttons << button;
    ASSERT_EQ(buttons.size(), colours.size() + 1) << "a swatch per colour and More…";
    for (QAbstractButton* button : buttons)
        EXPECT_FALSE(button->accessibleName().isEmpty());

    // Object names count from 0, so the fifth swatch is "colour4" and reports index 4.
    auto* fifth = picker.findChild<QAbstractButton*>("colour4");
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->accessibleName(), ColorPickerView::palette()[4].name);
    fifth->click();
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(picker.selectedIndex(), 4);
    EXPECT_FALSE(more);
    picker.findChild<QAbstractButton*>("moreColours")->click();
    EXPECT_TRUE(more);
}

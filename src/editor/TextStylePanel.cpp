/*
 * Styles the selected caption live: the slider, colour and alignment handlers copy the label's
 * CaptionStyle, change some fields and set it back, and leave the captions alone when none is
 * selected. catBtnTag, the open category, decides what the main slider shows and what it and the
 * colour choices write. The panel also remembers colours, a stroke width, a background opacity and
 * a font, which go into whichever caption is selected at the next change. Closing by either button
 * commits the result.
 */
#include "TextStylePanel.h"

#include "CaptionFace.h"
#include "TextCategories.h"
#include "VideoViewController.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ValueSlider.h"

#include <QColorDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <cmath>

TextStylePanel::TextStylePanel(VideoViewController& editor)
    : EditorPanel(editor, {"textAdjustPanel", "Text style", 200, "txtAdjustCross", "txtAdjustDone"},
                  VideoViewController::framePanelHidden, false),
      selectedFont(CaptionFace::standIn(CaptionFace::entrySize)) {}

void TextStylePanel::buildBody(QWidget* body) {
    // The rows come first because the sliders, buttons and views used below must exist by then.
    buildRows(body);
    mainSlider->setThumbImage("thumbCircle");
    characterSpacingSlider->setThumbImage("thumbCircle");
    lineSpacingSlider->setThumbImage("thumbCircle");
    spacingView->hide();
    alignView->hide();
    // Centre starts out marked, with the same outline alignButtonTapped gives the chosen button.
    centerAlignBtn->setStyleSheet("QPushButton { border: 1px solid #5425de; border-radius: 5px; }");
    buildStrips();
    colorPickerView = new ColorPickerView(colorView);
    colorPickerView->setObjectName("colorPickerView");
    colorPickerView->setGeometry(colorView->rect());
    colorPickerView->show();
    colorPickerView->showsSelection = true;
    colorPickerView->didSelectItemAt = [this](qint64 index) { colorPickerViewDidSelectItemAt(index); };
    colorPickerView->moreTapped = [this] { colorPickerButton(); };
    Fonts::withFont(CaptionFace::name, CaptionFace::entrySize, body, [this](const QFont& font) {
        if (selectedFont == CaptionFace::standIn(CaptionFace::entrySize)) selectedFont = font;
    });
}

void TextStylePanel::openOverPreview() {
    // Passing the preview's present offset opens the panel without moving the preview.
    open(editor.containerViewCenterConstraint.constant());
}

CaptionLabel* TextStylePanel::caption() const {
    return editor.selectedCaptionLabel();
}

// The main slider shows the selected caption's own value for the open category.
void TextStylePanel::syncMainSliderToCaption() {
    CaptionLabel* label = caption();
    if (!label) return;
    const CaptionStyle& style = label->style();
    // Showing a value must not count as moving the slider: in the stroke category,
    // mainSliderChanged would also write the panel's colour and font into the caption.
    const QSignalBlocker quiet(mainSlider);
    switch (catBtnTag) {
    case TextCategories::Text:
        mainSlider->setRealValue(style.opacity);
        break;
    case TextCategories::Stroke:
        mainSlider->setRealValue(style.strokeWidth);
        break;
    case TextCategories::Shadow:
        mainSlider->setRealValue(style.shadowOpacity);
        break;
    case TextCategories::Background:
        // A fully transparent background has no opacity worth showing, so the slider takes the
        // last one used in this panel instead.
        mainSlider->setRealValue(style.backgroundColor.alpha() > 0 ? style.backgroundColor.alphaF()
                                                                   : bgcolorOpacity);
        break;
    default:
        break;
    }
    // The spacing sliders follow the caption in every category, with their signals held back for
    // the same reason.
    const QSignalBlocker quietSpacing(characterSpacingSlider), quietLines(lineSpacingSlider);
    characterSpacingSlider->setRealValue(style.letterSpacing);
    lineSpacingSlider->setRealValue(style.lineSpacing);
}

void TextStylePanel::mainSliderChanged() {
    CaptionLabel* label = caption();
    if (!label) return;
    const double value = mainSlider->realValue();
    CaptionStyle style = label->style();
    switch (catBtnTag) {
    case TextCategories::Text:
        style.opacity = value;
        break;
    case TextCategories::Stroke:
        // Moving the thickness also gives the caption the panel's stroke colour and font, not just
        // the width.
        style.strokeColor = strokeColor;
        style.strokeWidth = value;
        style.font = selectedFont;
        // trunc drops the fraction towards zero: at -3.7 the caption gets -3.7 while the panel
        // remembers -3, the width used by the next text or stroke colour choice.
        strokeWidth = qint64(std::trunc(value));
        break;
    case TextCategories::Shadow:
        style.shadowOpacity = value;
        break;
    case TextCategories::Background:
        style.backgroundColor = lblBgColor;
        // The alpha is set on the caption's copy; lblBgColor stays as picked, and the opacity is
        // remembered separately in bgcolorOpacity.
        style.backgroundColor.setAlphaF(float(value));
        bgcolorOpacity = value;
        break;
    default:
        // Align and Spacing have no main slider value, so the label is left untouched.
        return;
    }
    label->setStyle(style);
}

void TextStylePanel::applyColorChoice(const QColor& color) {
    CaptionLabel* label = caption();
    if (!label) return;
    CaptionStyle style = label->style();
    switch (catBtnTag) {
    case TextCategories::Text:
    case TextCategories::Stroke:
        (catBtnTag == TextCategories::Text ? txtColor : strokeColor) = color;
        style.textColor = txtColor;
        style.strokeColor = strokeColor;
        style.strokeWidth = double(strokeWidth);
        style.font = selectedFont;
        break;
    case TextCategories::Shadow:
        // The offset comes with the colour, while the shadow's opacity stays as the caption has
        // it.
        style.shadowOffset = TextCategories::shadowOffset;
        style.shadowColor = color;
        break;
    case TextCategories::Background:
        lblBgColor = color;
        style.backgroundColor = color;
        // A new colour keeps the opacity last set: with bgcolorOpacity at 0.5, an opaque red
        // becomes half-transparent red.
        style.backgroundColor.setAlphaF(float(bgcolorOpacity));
        break;
    default:
        return;
    }
    label->setStyle(style);
}

void TextStylePanel::colorPickerViewDidSelectItemAt(qint64 index) {
    const QList<QColor> colors = colorPickerView->colors();
    // An index outside the palette is ignored, since at() requires a valid one.
    if (index >= 0 && index < colors.size()) applyColorChoice(colors.at(index));
}

void TextStylePanel::colorPickerButton() {
    QColor current = Qt::white;
    switch (catBtnTag) {
    case TextCategories::Stroke:
        current = strokeColor;
        break;
    case TextCategories::Background:
        current = lblBgColor;
        break;
    case TextCategories::Shadow:
        // The shadow has no remembered colour in this panel, so its dialog starts from black.
        current = Qt::black;
        break;
    default:
        current = txtColor;
        break;
    }
    auto* dialog = new QColorDialog(current, editor.view());
    dialog->setObjectName("colorDialog");
    dialog->setAccessibleName("Choose a colour");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // open() returns at once, so the choice arrives later through this signal and goes to the
    // caption and category current at that moment. The card as context ends the connection if the
    // card is destroyed first.
    QObject::connect(dialog, &QColorDialog::colorSelected, card(),
                     [this](const QColor& color) { colorPickerViewControllerDidFinish(color); });
    dialog->open();
}

void TextStylePanel::colorPickerViewControllerDidFinish(const QColor& color) {
    applyColorChoice(color);
}

void TextStylePanel::characterSPSlider() {
    CaptionLabel* label = caption();
    if (!label) return;
    CaptionStyle style = label->style();
    // Only this field changes in the copied style, so the caption's other settings survive.
    style.letterSpacing = characterSpacingSlider->realValue();
    label->setStyle(style);
}

void TextStylePanel::lineSPSlider() {
    CaptionLabel* label = caption();
    if (!label) return;
    CaptionStyle style = label->style();
    style.lineSpacing = lineSpacingSlider->realValue();
    label->setStyle(style);
}

void TextStylePanel::alignButtonTapped(QAbstractButton* sender) {
    const std::pair<QAbstractButton*, Qt::Alignment> buttons[] = {
        {leftAlignBtn, Qt::AlignLeft}, {centerAlignBtn, Qt::AlignHCenter}, {rightAlignBtn, Qt::AlignRight}};
    // All three buttons are restyled, so just the tapped one is outlined. The others keep a
    // transparent border of the same width, which stops their contents from shifting.
    for (const auto& [button, alignment] : buttons) {
        const bool chosen = button == sender;
        button->setStyleSheet(chosen ? "QPushButton { border: 1px solid #5425de; border-radius: 5px; }"
                                     : "QPushButton { border: 1px solid transparent; border-radius: 5px; }");
        if (!chosen) continue;
        // The outline moves even without a selected caption; the alignment is then applied to
        // nothing.
        if (CaptionLabel* label = caption()) {
            CaptionStyle style = label->style();
            style.alignment = alignment;
            label->setStyle(style);
        }
    }
}

// Cancel and Done alike keep what the controls did: the caption changed as they moved.
void TextStylePanel::txtAdjustCross() {
    finish();
}

void TextStylePanel::txtAdjustDone() {
    finish();
}

void TextStylePanel::finish() {
    // Committed before closing, while the panel is still open.
    editor.commitOverlayItems();
    close();
}

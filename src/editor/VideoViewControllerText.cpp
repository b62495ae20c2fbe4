// Text captions: the entry screen, the caption sticker views and the text
// adjust panel that styles the selected caption. Captions stay live views over
// the preview; they reach the movie with the final Done.
#include "TextCategories.h"
#include "VideoViewController.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ValueSlider.h"
#include "platform/ui/ViewTags.h"

#include <QColorDialog>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace {
constexpr double entryFontSize = 25;
constexpr double captionFontSize = 30;
constexpr double captionSideInset = 40;
constexpr double captionTop = 30;
// An open panel lies flush with the bottom edge of the screen.
constexpr double textAdjustPanelOpen = 0;

const QString captionFontName = "Helvetica Neue";

// The system face, standing in for the caption face until that is registered.
QFont standInFont(double pointSize) {
    QFont font;
    font.setPointSizeF(pointSize);
    return font;
}

// Double clicks on a caption's sticker view.
class DoubleTapWatcher : public QObject {
  public:
    DoubleTapWatcher(QWidget* view, std::function<void()> action)
        : QObject(view), action_(std::move(action)) {
        // The view is also the watcher's parent, so the watcher is deleted with it and needs no
        // other owner.
        view->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        // Returning true keeps the double click from the view itself; every other event passes
        // through untouched.
        action_();
        return true;
    }

  private:
    std::function<void()> action_;
};
} // namespace

void VideoViewController::setupTextBox() {
    textBox->setGeometry(30, 120, textView->width() - 60, qRound(textView->height() * 0.5));
    // Pasted formatting is dropped, since only the plain text reaches the caption.
    textBox->setAcceptRichText(false);
    textBox->setFont(standInFont(entryFontSize));
    textBox->setStyleSheet("QTextEdit { color: white; background: transparent; border: none;"
                           " border-radius: 20px; padding: 120px 10px 10px 10px; }");
    // The alignment is set on the document's default option, so it covers every paragraph and not
    // just the one at the cursor.
    QTextOption centred = textBox->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignCenter);
    textBox->document()->setDefaultTextOption(centred);
    auto* shadow = new QGraphicsDropShadowEffect(textBox);
    shadow->setColor(QColor(0, 0, 0, qRound(0.4 * 255)));
    shadow->setOffset(0.75, 0.75);
    shadow->setBlurRadius(20);
    textBox->setGraphicsEffect(shadow);
    selectedFont = standInFont(entryFontSize);
    Fonts::withFont(captionFontName, entryFontSize, textBox, [this](const QFont& font) {
        textBox->setFont(font);
        if (selectedFont == standInFont(entryFontSize)) selectedFont = font;
    });

    mainSlider->setThumbImage("thumbCircle");
    characterSpacingSlider->setThumbImage("thumbCircle");
    lineSpacingSlider->setThumbImage("thumbCircle");
    spacingView->hide();
    alignView->hide();
    // Centre starts out marked with the same outline alignButtonTapped gives the chosen button;
    // the two styles have to match.
    centerAlignBtn->setStyleSheet("QPushButton { border: 1px solid #5425de; border-radius: 5px; }");
}

// Leaves the entry screen without touching a caption: the typed text is dropped and nothing is
// committed.
void VideoViewController::textviewcrossBtn() {
    textBox->clearFocus();
    textBox->clear();
    textView->hide();
    updateHistoryButtons();
    doneBtn->show();
}

void VideoViewController::textviewdoneBtn() {
    textBox->clearFocus();
    doneBtn->show();
    const QString text = textBox->toPlainText();
    // Empty text changes nothing: no caption is added, and one being edited keeps its old words.
    if (!text.isEmpty()) {
        if (isTextNew) {
            addTextSticker(text);
            // placeSticker has just selected the new caption, so the panel opens with that caption
            // as its target.
            if (!allTxtStickerView.isEmpty()) slideTextAdjustPanel(true);
        } else if (CaptionLabel* label = selectedCaptionLabel()) {
            label->setText(text);
        }
        // Adding and editing share this one commit, which records a step only if the overlay now
        // differs from the greeting.
        commitOverlayItems();
    }
    textBox->clear();
    textView->hide();
    updateHistoryButtons();
}

double VideoViewController::measureTextHeight(const QString& text, const QFont& font, double width) {
    return CaptionDrawing::measureTextHeight(text, font, width);
}

void VideoViewController::addTextSticker(const QString& text) {
    // The inset counts on both sides: an overlay 375 wide leaves 295 for the text.
    const double width = overlayView->width() - 2 * captionSideInset;
    auto* label = new CaptionLabel;
    // The caption face is asked for when the editor opens, so it is normally ready here.
    auto setFont = [this, label, text, width](const QFont& font) {
        // The box is measured from the captured text, because the label has no text yet on the
        // first call. The height is rounded up so that the last line is not cut: 36.2 becomes 37.
        const double height = measureTextHeight(text, font, width);
        label->setTextBoxGeometry(
            QRect(int(captionSideInset), int(captionTop), int(width), int(std::ceil(height))));
        CaptionStyle style = label->style();
        style.font = font;
        label->setStyle(style);
    };
    setFont(standInFont(captionFontSize));
    Fonts::withFont(captionFontName, captionFontSize, label, setFont);
    label->setText(text);
    placeSticker(label, true);
}

void VideoViewController::adoptCaption(StickerView* sticker) {
    // The label carries its sticker's tag: the text panel finds the selected caption by it.
    ViewTags::setTag(sticker->contentView(), ViewTags::tag(sticker));
    sticker->setAccessibleName("Caption");
    allTxtStickerView.append(sticker);
    // The watcher belongs to the sticker, so the pointer it captures cannot outlive the view.
    new DoubleTapWatcher(sticker, [this, sticker] { doubleTapped(sticker); });
}

void VideoViewController::doubleTapped(QWidget* caption) {
    // From here textviewdoneBtn writes into the selected caption instead of adding another.
    isTextNew = false;
    for (const QPointer<QWidget>& view : allTxtStickerView) {
        // The list holds guarded pointers, which turn null when a sticker is deleted, so each one
        // is checked before use.
        if (!view || ViewTags::tag(view) != ViewTags::tag(caption)) continue;
        auto* sticker = static_cast<StickerView*>(view.data());
        auto* label = dynamic_cast<CaptionLabel*>(sticker->contentView());
        if (!label) continue;
        ViewTags::bringSubviewToFront(textView);
        textView->show();
        textBox->setPlainText(label->text());
        textBox->setFocus();
    }
}

CaptionLabel* VideoViewController::selectedCaptionLabel() const {
    StickerView* selected = selectedStickerView();
    if (!selected) return nullptr;
    QWidget* tagged = ViewTags::viewWithTag(selected->contentView(), ViewTags::tag(selected));
    // A picture sticker ends here as null, even if its content carries the tag. The styling
    // methods take null as "no caption selected" and leave everything alone.
    return dynamic_cast<CaptionLabel*>(tagged);
}

void VideoViewController::slideTextAdjustPanel(bool open) {
    // Opening keeps the preview where it is; closing brings it back to the centre.
    animateMovePanel(textAdjustViewBottomConstraint, open ? textAdjustPanelOpen : framePanelHidden,
                     open ? containerViewCenterConstraint.constant() : 0);
}

// The main slider shows the selected caption's own value for the open category.
void VideoViewController::syncMainSliderToCaption() {
    CaptionLabel* label = selectedCaptionLabel();
    if (!label) return;
    const CaptionStyle& style = label->style();
    // Without the blocker, setting the value would signal a change as if the user had moved the
    // slider, and could write back to the caption being read.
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
        // A caption without a background shows the remembered opacity instead of 0, which is what
        // the next colour choice will apply. With bgcolorOpacity at 0.5 the slider shows 0.5, and
        // a chosen colour comes out half transparent.
        mainSlider->setRealValue(style.backgroundColor.alpha() > 0 ? style.backgroundColor.alphaF()
                                                                   : bgcolorOpacity);
        break;
    default:
        break;
    }
    // The spacing sliders do not depend on the open category, so they are brought up to date every
    // time.
    const QSignalBlocker quietSpacing(characterSpacingSlider), quietLines(lineSpacingSlider);
    characterSpacingSlider->setRealValue(style.letterSpacing);
    lineSpacingSlider->setRealValue(style.lineSpacing);
}

void VideoViewController::mainSliderChanged() {
    if (allTxtStickerView.isEmpty()) return;
    CaptionLabel* label = selectedCaptionLabel();
    if (!label) return;
    const double value = mainSlider->realValue();
    // The style is changed as a copy and set back whole, so the settings of the other categories
    // survive.
    CaptionStyle style = label->style();
    switch (catBtnTag) {
    case TextCategories::Text:
        style.opacity = value;
        break;
    case TextCategories::Stroke:
        style.strokeColor = strokeColor;
        style.strokeWidth = value;
        style.font = selectedFont;
        // The remembered width is a whole number: at 2.7 the caption is drawn with 2.7, while
        // strokeWidth holds 2 for applyColorChoice.
        strokeWidth = qint64(std::trunc(value));
        break;
    case TextCategories::Shadow:
        style.shadowOpacity = value;
        break;
    case TextCategories::Background:
        style.backgroundColor = lblBgColor;
        // The alpha comes after the colour, since assigning the colour would overwrite it.
        // setAlphaF expects a value from 0 to 1.
        style.backgroundColor.setAlphaF(float(value));
        bgcolorOpacity = value;
        break;
    default:
        return;
    }
    label->setStyle(style);
}

// The swatches and the colour dialog both end here; catBtnTag decides which part of the caption
// takes the colour.
void VideoViewController::applyColorChoice(const QColor& color) {
    if (allTxtStickerView.isEmpty()) return;
    CaptionLabel* label = selectedCaptionLabel();
    if (!label) return;
    CaptionStyle style = label->style();
    switch (catBtnTag) {
    case TextCategories::Text:
    case TextCategories::Stroke:
        (catBtnTag == TextCategories::Text ? txtColor : strokeColor) = color;
        // Text and stroke are written together from the controller's fields, so choosing a text
        // colour also applies the remembered stroke colour, stroke width and font.
        style.textColor = txtColor;
        style.strokeColor = strokeColor;
        style.strokeWidth = double(strokeWidth);
        style.font = selectedFont;
        break;
    case TextCategories::Shadow:
        // Choosing a shadow colour also sets the shadow's offset; its opacity stays with the main
        // slider.
        style.shadowOffset = TextCategories::shadowOffset;
        style.shadowColor = color;
        break;
    case TextCategories::Background:
        // The colour is remembered as chosen, and the opacity is kept apart in bgcolorOpacity, so
        // either can change without losing the other.
        lblBgColor = color;
        style.backgroundColor = color;
        style.backgroundColor.setAlphaF(float(bgcolorOpacity));
        break;
    default:
        return;
    }
    label->setStyle(style);
}

void VideoViewController::colorPickerViewDidSelectItemAt(qint64 index) {
    const QList<QColor> colors = colorPickerView->colors();
    if (index >= 0 && index < colors.size()) applyColorChoice(colors.at(index));
}

void VideoViewController::colorPickerButton() {
    QColor current = Qt::white;
    switch (catBtnTag) {
    case TextCategories::Stroke:
        current = strokeColor;
        break;
    case TextCategories::Background:
        current = lblBgColor;
        break;
    case TextCategories::Shadow:
        // No shadow colour is remembered in a field, so the dialog starts from black.
        current = Qt::black;
        break;
    default:
        current = txtColor;
        break;
    }
    auto* dialog = new QColorDialog(current, view());
    dialog->setObjectName("colorDialog");
    dialog->setAccessibleName("Choose a colour");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // colorSelected comes only when the dialog is accepted, so cancelling leaves the caption as it
    // was. With the view as context, the connection ends when the view is destroyed.
    QObject::connect(dialog, &QColorDialog::colorSelected, view(),
                     [this](const QColor& color) { colorPickerViewControllerDidFinish(color); });
    // open() returns at once; the colour arrives later through the connection above, and the
    // dialog deletes itself on closing.
    dialog->open();
}

void VideoViewController::colorPickerViewControllerDidFinish(const QColor& color) {
    applyColorChoice(color);
}

void VideoViewController::characterSPSlider() {
    CaptionLabel* label = selectedCaptionLabel();
    if (!label) return;
    CaptionStyle style = label->style();
    style.letterSpacing = characterSpacingSlider->realValue();
    label->setStyle(style);
}

void VideoViewController::lineSPSlider() {
    CaptionLabel* label = selectedCaptionLabel();
    if (!label) return;
    CaptionStyle style = label->style();
    style.lineSpacing = lineSpacingSlider->realValue();
    label->setStyle(style);
}

void VideoViewController::alignButtonTapped(QAbstractButton* sender) {
    const std::pair<QAbstractButton*, Qt::Alignment> buttons[] = {
        {leftAlignBtn, Qt::AlignLeft}, {centerAlignBtn, Qt::AlignHCenter}, {rightAlignBtn, Qt::AlignRight}};
    for (const auto& [button, alignment] : buttons) {
        const bool chosen = button == sender;
        // The other buttons keep a transparent border of the same width, so the outline moves
        // between them without shifting their contents.
        button->setStyleSheet(chosen ? "QPushButton { border: 1px solid #5425de; border-radius: 5px; }"
                                     : "QPushButton { border: 1px solid transparent; border-radius: 5px; }");
        if (!chosen) continue;
        if (CaptionLabel* label = selectedCaptionLabel()) {
            CaptionStyle style = label->style();
            style.alignment = alignment;
            label->setStyle(style);
        }
    }
}

void VideoViewController::txtAdjustCross() {
    // Cross does not revert: the sliders and colours have already changed the live caption. All
    // the changes since the last commit become a single undo step, or none if nothing differs.
    commitOverlayItems();
    doneBtn->show();
    animateMovePanel(textAdjustViewBottomConstraint, framePanelHidden, 0);
}

void VideoViewController::txtAdjustDone() {
    // The commit reads the caption from the overlay, where the styling already is, so Done has
    // nothing to apply first.
    commitOverlayItems();
    doneBtn->show();
    slideTextAdjustPanel(false);
}

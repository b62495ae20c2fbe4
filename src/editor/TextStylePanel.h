#pragma once
// The text style panel: styles the selected caption as its controls move (a category strip on
// top, a font strip at the bottom, and between them the colour palette with the main slider, the
// alignment buttons or the two spacing sliders). It opens when a caption is tapped or made; what
// it changed becomes one step of the greeting when it closes.
#include "EditorPanel.h"

#include <QFont>

class CaptionLabel;
class ColorPickerView;
class QAbstractButton;
class QLabel;
class ScrollStrip;
class ValueSlider;

class TextStylePanel : public EditorPanel {
  public:
    explicit TextStylePanel(VideoViewController& editor);

    void show(const Greeting&) override {} // the captions show on the preview
    // Slides in over the menu, the preview staying where it is.
    void openOverPreview();

    void txtCatbuttonTapped(QAbstractButton* sender);
    void fontbuttonTapped(QAbstractButton* sender);
    void mainSliderChanged();
    void characterSPSlider();
    void lineSPSlider();
    void alignButtonTapped(QAbstractButton* sender);
    void colorPickerButton();
    void colorPickerViewDidSelectItemAt(qint64 index);
    void colorPickerViewControllerDidFinish(const QColor& color);
    void txtAdjustDone();
    void txtAdjustCross();

    // The category shown (TextCategories::Category).
    qint64 category() const { return catBtnTag; }

  protected:
    void buildBody(QWidget* body) override;
    void cancel() override { txtAdjustCross(); }
    void done() override { txtAdjustDone(); }

  private:
    void buildRows(QWidget* body);
    void buildStrips();
    void applyColorChoice(const QColor& color);
    void syncMainSliderToCaption();
    void finish();
    CaptionLabel* caption() const;

    // The choices carried from one caption to the next.
    qint64 catBtnTag = 0;
    qint64 strokeWidth = 0;
    QColor strokeColor = Qt::white;
    QColor txtColor = Qt::white;
    QColor lblBgColor = Qt::black;
    double bgcolorOpacity = 1.0;
    QFont selectedFont;
    qint64 chosenFontTag = -1; // the font strip item tapped last

    QPointer<QWidget> textCatView, colorOpacityView, colorView, alignView, spacingView, fontView;
    QPointer<ScrollStrip> txtCatScrollView, fontScrollView;
    qint64 txtCatScrollViewCount = 0;
    qint64 fontScrollViewCount = 0;
    QPointer<ColorPickerView> colorPickerView;
    QPointer<ValueSlider> mainSlider, characterSpacingSlider, lineSpacingSlider;
    QPointer<QLabel> sliderLbl;
    QPointer<QAbstractButton> leftAlignBtn, centerAlignBtn, rightAlignBtn;
};

// The text adjust panel's views: the category strip on top, the font strip at
// the bottom, and between them one of three rows by category: the colour
// palette with the main slider, the alignment buttons, or the two spacing sliders.
#include "PanelStrips.h"
#include "TextCategories.h"
#include "TextStylePanel.h"
#include "VideoViewController.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ValueSlider.h"
#include "platform/ui/ViewTags.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int categoryRowHeight = 36;
constexpr int middleRowTop = 40;
constexpr int middleRowHeight = 90;
// The rows stack with 4 points between them: the categories end at 36, the middle rows run from 40
// to 130, and the fonts start at 134 and end at 190. A change to one height has to be carried into
// the tops below it by hand.
constexpr int fontRowTop = 134;
constexpr int fontRowHeight = 56;
constexpr int paletteHeight = 44;
constexpr int sliderRowTop = 50;
constexpr int sliderHeight = 30;
constexpr int labelWidth = 84;
constexpr int sideMargin = 16;
constexpr int alignButtonSide = 44;
constexpr int alignButtonGap = 24;

// Letter spacing, in points between characters; line spacing, in points between lines.
constexpr double categoryFontSize = 14;
constexpr double fontSampleSize = 14;
const QString fontSampleText = " Birthday ";

constexpr double letterSpacingMin = -2, letterSpacingMax = 10;
constexpr double lineSpacingMin = 0, lineSpacingMax = 20;

// `frame` is in the parent's coordinates, and the parent owns the new widget, so callers may drop
// the pointer.
QWidget* row(QWidget* parent, const QString& name, QRect frame) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(frame);
    return w;
}

QLabel* rowLabel(QWidget* parent, const QString& text, QRect frame) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::uiFont(11, true));
    label->setStyleSheet(QString("color: %1;").arg(Theme::ink().name()));
    label->setGeometry(frame);
    return label;
}

// Leaves the range and the starting value to the caller, which sets both before connecting the
// slider's signal.
ValueSlider* slider(QWidget* parent, const QString& name, const QString& accessibleName, QRect frame) {
    auto* s = new ValueSlider(parent);
    s->setObjectName(name);
    s->setAccessibleName(accessibleName);
    s->setGeometry(frame);
    return s;
}

// Four lines of text set to one side, as the alignment buttons show them.
QIcon alignmentIcon(Qt::Alignment alignment) {
    constexpr int side = 24;
    QPixmap pixmap(side * 3, side * 3);
    // The pixmap is 72 pixels wide but is drawn on in 24 points, which keeps the icon sharp on
    // dense screens. The ratio has to be set before the painter starts, as the painter takes its
    // scale from it.
    pixmap.setDevicePixelRatio(3);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::ink(), 2, Qt::SolidLine, Qt::RoundCap));
    // Unequal lengths make the side visible. The last line, 10 long, starts at 3 when set left, at
    // (24 - 10) / 2 = 7 when centred and at 24 - 3 - 10 = 11 when set right; the lines lie at
    // heights 5, 10, 15 and 20.
    const double lengths[] = {18, 12, 18, 10};
    for (int i = 0; i < 4; ++i) {
        const double length = lengths[i];
        double x = 3;
        if (alignment & Qt::AlignRight)
            x = side - 3 - length;
        else if (alignment & Qt::AlignHCenter)
            x = (side - length) / 2;
        const double y = 5 + i * 5;
        painter.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
    return QIcon(pixmap);
}
constexpr int categoryCornerRadius = 13;
constexpr int fontCornerRadius = 12;

// The keyboard's focus shows as a ring in the highlight colour.
void styleStripButton(QWidget* button, QColor titleColour, QColor background, int radius) {
    // The background is written with its alpha, since a plain colour name would turn transparent
    // into solid black. Each call replaces the whole style sheet, so both colours and the radius
    // must be given again even when only one changes.
    button->setStyleSheet(
        QString("QPushButton { background: %1; color: %2; border-radius: %3px; padding: 0; }"
                "QPushButton:focus { border: 2px solid %4; }")
            .arg(background.name(QColor::HexArgb), titleColour.name())
            .arg(radius)
            .arg(Theme::highlight().name()));
}

// `font` made smaller until `title` fits in `width`.
QFont shrunkToFit(QFont font, const QString& title, double width) {
    constexpr double smallest = 6;
    // Goes down in half points and stops at 6 even if the title is still too wide. A 14 point font
    // is tried at 14, 13.5, 13 and so on. A font sized in pixels reports -1 points and comes back
    // unchanged.
    while (font.pointSizeF() > smallest && QFontMetricsF(font).horizontalAdvance(title) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

// A strip item: a rounded button with a title in `font`, shrunk to fit the item's width.
QPushButton* stripButton(const QString& title, const QFont& font, double width, const QString& accessibleName,
                         int radius, QColor titleColour, QColor background) {
    auto* button = new QPushButton(title);
    // Taking 4 off the width leaves about 2 points free on either side of the title, as the style
    // sheet sets the padding to 0.
    button->setFont(shrunkToFit(font, title, width - 4));
    button->setAccessibleName(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    styleStripButton(button, titleColour, background, radius);
    return button;
}
} // namespace

// Makes the fixed rows and their controls, and fills the pointers that the handlers use. It has to
// run before buildStrips, which puts its strips into textCatView and fontView.
void TextStylePanel::buildRows(QWidget* body) {
    const int width = body->width();

    textCatView = row(body, "textCatView", QRect(0, 0, width, categoryRowHeight));
    fontView = row(body, "fontView", QRect(0, fontRowTop, width, fontRowHeight));

    // The colour, alignment and spacing rows take this same rectangle, so they would cover one
    // another if shown together; txtCatbuttonTapped decides which is visible.
    const QRect middle(0, middleRowTop, width, middleRowHeight);
    colorOpacityView = row(body, "colorOpacityView", middle);
    colorView = row(colorOpacityView, "colorView", QRect(0, 0, width, paletteHeight));
    sliderLbl =
        rowLabel(colorOpacityView, "Opacity", QRect(sideMargin, sliderRowTop, labelWidth, sliderHeight));
    sliderLbl->setObjectName("sliderLbl");
    // The slider takes what the label and the two margins leave: on a body 320 wide it starts at
    // 100, is 204 wide and ends at 304, 16 short of the edge.
    mainSlider = slider(
        colorOpacityView, "mainSlider", "Opacity",
        QRect(sideMargin + labelWidth, sliderRowTop, width - 2 * sideMargin - labelWidth, sliderHeight));
    // Opacity is only the starting use of this slider: txtCatbuttonTapped gives it another label
    // and range by category. Range and value are set before the signal is connected, so building
    // the panel does not run mainSliderChanged.
    mainSlider->setRange(0.2, 1.0);
    mainSlider->setRealValue(1.0);
    QObject::connect(mainSlider, &QSlider::valueChanged, body, [this] { mainSliderChanged(); });

    alignView = row(body, "alignView", middle);
    // Each entry holds the address of a member pointer, so that the loop can store the button it
    // makes in leftAlignBtn, centerAlignBtn or rightAlignBtn.
    const std::tuple<QPointer<QAbstractButton>*, Qt::Alignment, const char*, const char*> alignments[] = {
        {&leftAlignBtn, Qt::AlignLeft, "leftAlignBtn", "Align left"},
        {&centerAlignBtn, Qt::AlignHCenter, "centerAlignBtn", "Align centre"},
        {&rightAlignBtn, Qt::AlignRight, "rightAlignBtn", "Align right"}};
    // Centres the three buttons and their two gaps. With a width of 320 that is (320 - 132 - 48) /
    // 2 = 70, so the buttons start at 70, 138 and 206 and the last ends at 250, again 70 from the
    // edge.
    int x = (width - 3 * alignButtonSide - 2 * alignButtonGap) / 2;
    for (const auto& [outlet, alignment, name, accessibleName] : alignments) {
        auto* button = new QPushButton(alignView);
        button->setObjectName(name);
        button->setAccessibleName(accessibleName);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(alignmentIcon(alignment));
        button->setIconSize(QSize(24, 24));
        button->setGeometry(x, (middleRowHeight - alignButtonSide) / 2, alignButtonSide, alignButtonSide);
        QObject::connect(button, &QPushButton::clicked, alignView,
                         [this, button] { alignButtonTapped(button); });
        *outlet = button;
        x += alignButtonSide + alignButtonGap;
    }

    spacingView = row(body, "spacingView", middle);
    rowLabel(spacingView, "Letters", QRect(sideMargin, 6, labelWidth, sliderHeight));
    rowLabel(spacingView, "Lines", QRect(sideMargin, 50, labelWidth, sliderHeight));
    const int sliderWidth = width - 2 * sideMargin - labelWidth;
    characterSpacingSlider = slider(spacingView, "characterSpacingSlider", "Letter spacing",
                                    QRect(sideMargin + labelWidth, 6, sliderWidth, sliderHeight));
    characterSpacingSlider->setRange(letterSpacingMin, letterSpacingMax);
    // Zero lies inside the range of -2 to 10, so the slider can start at normal spacing with room
    // to tighten. As with the main slider, the signal is connected afterwards.
    characterSpacingSlider->setRealValue(0);
    QObject::connect(characterSpacingSlider, &QSlider::valueChanged, spacingView,
                     [this] { characterSPSlider(); });
    lineSpacingSlider = slider(spacingView, "lineSpacingSlider", "Line spacing",
                               QRect(sideMargin + labelWidth, 50, sliderWidth, sliderHeight));
    lineSpacingSlider->setRange(lineSpacingMin, lineSpacingMax);
    lineSpacingSlider->setRealValue(0);
    QObject::connect(lineSpacingSlider, &QSlider::valueChanged, spacingView, [this] { lineSPSlider(); });
}

// Fills both strips from the editor's catalogues. The tap handlers find their entry by the
// button's tag, so a strip has to keep the order of its catalogue list.
void TextStylePanel::buildStrips() {
    txtCatScrollView = new ScrollStrip(textCatView);
    txtCatScrollView->setObjectName("txtCatScrollView");
    txtCatScrollView->setAccessibleName("Text style categories");
    PanelStrip::fill(
        txtCatScrollView, textCatView, PanelStrips::textCategories, editor.catalogues.txtCatArr.size(),
        [this](qint64 index, const QRectF& frame) {
            const QString title = editor.catalogues.txtCatArr.at(index);
            QFont font = Theme::uiFont(categoryFontSize);
            font.setWeight(QFont::Medium);
            // The first category is built in the same white on black that txtCatbuttonTapped gives
            // a chosen one, matching catBtnTag, which starts at 0.
            const bool first = index == 0;
            // The catalogue may hold more categories than there are spoken names; those past the
            // end are read out by their own title without its surrounding spaces.
            const QString spoken = index < std::ssize(TextCategories::spokenNames)
                                       ? TextCategories::spokenNames[index]
                                       : title.trimmed();
            QPushButton* button =
                stripButton(title, font, frame.width(), spoken, categoryCornerRadius,
                            first ? Qt::white : Qt::black, first ? Qt::black : Qt::transparent);
            button->setObjectName("textCategory" + QString::number(index));
            QObject::connect(button, &QPushButton::clicked, txtCatScrollView,
                             [this, button] { txtCatbuttonTapped(button); });
            return button;
        },
        &txtCatScrollViewCount);

    fontScrollView = new ScrollStrip(fontView);
    fontScrollView->setObjectName("fontScrollView");
    fontScrollView->setAccessibleName("Fonts");
    PanelStrip::fill(
        fontScrollView, fontView, PanelStrips::fonts, editor.catalogues.fontArr.size(),
        [this](qint64 index, const QRectF& frame) {
            const QString name = editor.catalogues.fontArr.at(index);
            const double width = frame.width();
            // The interface face stands in until the font's own is registered.
            QPushButton* button = stripButton(
                fontSampleText, Theme::uiFont(fontSampleSize), width, "Font " + name, fontCornerRadius,
                index == 0 ? Theme::highlight() : QColor(Qt::black), Qt::transparent);
            // The callback may run after this builder has returned, so it takes a copy of the
            // width and not the frame, which is only a reference. It shrinks again from the full
            // sample size because each face has its own width.
            Fonts::withFont(name, fontSampleSize, button, [button, width](const QFont& font) {
                button->setFont(shrunkToFit(font, fontSampleText, width - 4));
            });
            button->setObjectName("font" + QString::number(index));
            QObject::connect(button, &QPushButton::clicked, fontScrollView,
                             [this, button] { fontbuttonTapped(button); });
            return button;
        },
        &fontScrollViewCount);
}

// Switches the panel to another category: it marks the button, fits the main slider to the
// category and shows the matching middle row. Choosing the shadow category also changes the
// caption at once.
void TextStylePanel::txtCatbuttonTapped(QAbstractButton* sender) {
    // Clears every item first and marks the tapped one afterwards; the other way round would wipe
    // the mark again.
    for (QWidget* item : txtCatScrollView->subviews())
        styleStripButton(item, Qt::black, Qt::transparent, categoryCornerRadius);
    styleStripButton(sender, Qt::white, Qt::black, categoryCornerRadius);

    const qint64 tag = ViewTags::tag(sender);
    if (tag < TextCategories::Align) {
        const TextCategories::SliderSetting& setting = TextCategories::sliderSettings[tag];
        sliderLbl->setText(setting.label);
        mainSlider->setAccessibleName(setting.label);
        // A new range can push the slider's value to another number. Unblocked, that would run
        // mainSliderChanged while catBtnTag still holds the former category.
        const QSignalBlocker quiet(mainSlider);
        mainSlider->setRange(setting.minimum, setting.maximum);
    }
    colorOpacityView->setVisible(tag < TextCategories::Align);
    spacingView->setVisible(tag == TextCategories::Spacing);
    alignView->setVisible(tag == TextCategories::Align);
    if (tag == TextCategories::Shadow)
        if (CaptionLabel* label = caption()) {
            // Opening this category is enough to give the caption a shadow. Offset and colour are
            // overwritten each time, but the opacity only when it is 0, so a strength of 0.4 set
            // earlier stays 0.4.
            CaptionStyle style = label->style();
            style.shadowOffset = TextCategories::shadowOffset;
            style.shadowColor = Qt::black;
            if (style.shadowOpacity == 0) style.shadowOpacity = TextCategories::firstShadowOpacity;
            label->setStyle(style);
        }
    // Set only after the range and any first shadow are in place, so that the slider is synced
    // with the new category, its own range and the caption as it now looks.
    catBtnTag = tag;
    syncMainSliderToCaption();
}

// Marks the font and asks for it; the caption changes only when the font arrives. With no caption
// selected the mark and chosenFontTag still change, but the callback then leaves selectedFont as
// it was.
void TextStylePanel::fontbuttonTapped(QAbstractButton* sender) {
    const qint64 tag = ViewTags::tag(sender);
    // Checked before anything is restyled, so a tag outside the catalogue leaves the strip and the
    // chosen font untouched.
    if (tag < 0 || tag >= editor.catalogues.fontArr.size()) return;
    for (QWidget* item : fontScrollView->subviews())
        styleStripButton(item, Qt::black, Qt::transparent, fontCornerRadius);
    styleStripButton(sender, Theme::highlight(), Qt::transparent, fontCornerRadius);

    CaptionLabel* label = caption();
    const QString name = editor.catalogues.fontArr.at(tag);
    // A font still being registered comes later, unless another was chosen meanwhile.
    chosenFontTag = tag;
    // The callback uses a plain pointer to the caption and must not run once that caption is gone,
    // so the caption itself is the request's context; the button stands in when there is none.
    QObject* context = label ? static_cast<QObject*>(label) : sender;
    Fonts::withFont(
        name, label ? label->style().font.pointSizeF() : fontSampleSize, context,
        [this, label, tag](const QFont& font) {
            if (chosenFontTag != tag || !label) return;
            // The style is read again here and not at the tap, so a colour or alignment changed
            // while the font was loading is kept.
            CaptionStyle style = label->style();
            style.font = font;
            label->setStyle(style);
            selectedFont = font;
        },
        [this, name] { editor.reportPreviewFailure("The font", "The font " + name + " is missing."); });
}

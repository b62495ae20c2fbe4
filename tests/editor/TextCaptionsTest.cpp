/*
 * Drives the editor's text captions through its own controls and reads the result back from the
 * caption. Text confirmed on the entry screen becomes a StickerView whose content is a
 * CaptionLabel, and the style panel's tabs, sliders, colours and fonts then restyle whichever
 * caption is selected. That selection and the two sticker lists live in the editor, so a step acts
 * on what earlier steps left selected. One main slider and one colour picker serve several
 * categories, so a tab has to be opened before either is used. Strips fill from queued tasks,
 * hence the timed waits before their items are clicked.
 */
#include "EditorOnScreen.h"
#include "MediaFixtures.h"
#include "editor/TextCategories.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetImageGenerator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/CaptionDrawing.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ValueSlider.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// An editor on screen with its strips built (no render: the movie is set by hand where needed).
class TextCaptions : public EditorOnScreen {
  protected:
    void SetUp() override {
        EditorOnScreen::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        ProgressHud::setHost(window.get());
        // qWaitFor keeps the event loop running while it polls, which lets the overlay appear; the
        // captions are parented to it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->overlayView != nullptr; }, 5000));
    }

    // Types `text` on the entry screen and confirms it.
    void write(const QString& text) {
        // Item 6 of the main collection leads to the text entry screen. The text must be in the
        // box before the done button is clicked, because the click is what confirms it.
        editor->didSelectItemAtIndexPath(editor->mainCollection, 6);
        find<QTextEdit>("textBox")->setPlainText(text);
        button("textviewdoneBtn")->click();
        // The style panel's strips fill one item per queued task once it first opens.
        const QString lastFont = "font" + QString::number(editor->catalogues.fontArr.size() - 1);
        // Without a card there is no strip to wait for, so the wait is skipped. Otherwise the last
        // font's item marks the strip as full: with 64 fonts the name polled for is "font63".
        if (editor->textStylePanel->card()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return button(lastFont) != nullptr; }, 5000));
        }
    }
    ValueSlider* slider(const char* name) const { return find<ValueSlider>(name); }
    bool shows(const char* row) const { return !find<QWidget>(row)->isHidden(); }
    // Indexes the captions alone, so picture stickers added in between do not shift `i`. Both
    // casts are unchecked: they hold because this list has only StickerViews whose content is a
    // CaptionLabel.
    CaptionLabel* caption(int i) const {
        auto* sticker = static_cast<StickerView*>(editor->allTxtStickerView.at(i).data());
        return static_cast<CaptionLabel*>(sticker->contentView());
    }
    // Gives null while no button of that name exists, which is what lets the waits poll with it.
    // Callers that click straight away rely on the item having been built already.
    QAbstractButton* button(const QString& name) const {
        return editor->view()->findChild<QAbstractButton*>(name);
    }
    // The category's enum value is the suffix of the item's object name, so the enum's numbers and
    // the strip's names have to stay in step.
    void tab(TextCategories::Category category) {
        button("textCategory" + QString::number(category))->click();
    }
    // Looks the colour up by name and selects its index. The `return` inside the loop leaves at
    // the first match, so FAIL is reached only when no palette entry has that name.
    void pick(const QString& colourName) {
        const auto& palette = ColorPickerView::palette();
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].name == colourName)
                return static_cast<ColorPickerView*>(find<QWidget>("colorPickerView"))->selectItem(qint64(i));
        FAIL() << "no colour " << colourName.toStdString();
    }
    // The panel counts as open when its bottom constraint has no offset; a closed panel has some
    // other constant.
    bool adjustPanelOpen() const { return editor->textStylePanel->bottom().constant() == 0; }
    bool entryOpen() const { return editor->textPanel->isOpen(); }
    // Adds the first picture of the first sticker group directly, without going through the
    // sticker strip.
    void addPicture() { editor->addSticker(Bundle::imageNamed(editor->catalogues.sticker2DArray[0][0])); }
};

// The front subview of `parent` (animations that run on it are its children too).
QWidget* frontmost(QWidget* parent) {
    // Qt keeps child widgets in stacking order and raising one moves it to the end, so the last
    // direct child is the one in front. The parent needs at least one child widget, as last() must
    // not be called on an empty list.
    return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).last();
}

// The palette entry that pick("Red") is expected to select. It is fetched by position, so moving
// the colours around means changing this index and the others used below.
QColor red() {
    return ColorPickerView::palette()[9].color;
}
} // namespace

TEST_F(TextCaptions, ConfirmedTextBecomesASelectedCaptionAndEmptyTextNone) {
    // Empty text goes first, while the caption list is still empty, so that a stray caption would
    // show up. The entry screen must close all the same, and the style panel must stay shut.
    write("");
    EXPECT_TRUE(editor->allTxtStickerView.isEmpty()) << "no caption for empty text";
    EXPECT_FALSE(entryOpen());
    EXPECT_FALSE(adjustPanelOpen());

    write("Happy birthday Mia");
    ASSERT_EQ(editor->allTxtStickerView.size(), 1);
    EXPECT_FALSE(entryOpen());
    // The box is cleared on confirming, so the next caption does not start with the previous one's
    // text.
    EXPECT_TRUE(find<QTextEdit>("textBox")->toPlainText().isEmpty());
    EXPECT_TRUE(adjustPanelOpen());
    auto* sticker = static_cast<StickerView*>(editor->allTxtStickerView[0].data());
    // A caption is held in both lists: the one for all stickers and the one for text only.
    EXPECT_TRUE(editor->allStickerView.contains(sticker));
    EXPECT_EQ(editor->selectedStickerView(), sticker);
    EXPECT_TRUE(sticker->showsEditingHandles());
    EXPECT_EQ(sticker->parentWidget(), editor->overlayView.data());
    EXPECT_EQ(frontmost(editor->containerView), editor->overlayView.data()) << "shown over the movie";

    CaptionLabel* label = caption(0);
    EXPECT_EQ(label->text(), "Happy birthday Mia");
    // The label carries the same tag as its sticker, so either one identifies the caption.
    EXPECT_EQ(ViewTags::tag(label), ViewTags::tag(sticker));
    EXPECT_EQ(editor->selectedCaptionLabel(), label);
    EXPECT_EQ(label->style().font.pointSizeF(), 30);
    EXPECT_EQ(label->style().textColor, QColor(Qt::white));
    const QFont font = Fonts::fontWithName("Helvetica Neue", 30).value();
    // The text box is 390 - 80 = 310 wide, and the height is measured by wrapping at that same
    // 310. The cast drops the fraction, so a measured 36.8 would give a box 36 high.
    EXPECT_EQ(label->textBox().width(), 390 - 80);
    EXPECT_EQ(label->textBox().height(), int(CaptionDrawing::measureTextHeight(label->text(), font, 310)));
    EXPECT_NEAR(QRectF(sticker->outline().boundingRect()).center().y(), 195, 1)
        << "in the middle of the preview";
}

TEST_F(TextCaptions, CaptionsAndPictureStickersShareOneRunOfTags) {
    addPicture();
    write("One");
    addPicture();
    write("Two");
    QList<int> tags;
    for (const QPointer<QWidget>& sticker : editor->allStickerView)
        tags << ViewTags::tag(sticker);
    // Pictures and captions were added in turn, so the tags in list order show one counter running
    // across both kinds.
    EXPECT_EQ(tags, QList<int>({1, 2, 3, 4}));
    // Closes "Two", which holds the highest tag, 4. If the next tag came from the highest one
    // still in use, "Three" would get 4 again instead of 5.
    static_cast<StickerView*>(editor->allTxtStickerView[1].data())->close();
    write("Three");
    EXPECT_EQ(ViewTags::tag(editor->allTxtStickerView.last()), 5) << "a closed caption's tag is not reused";
    // Index 2 is "Three" because the closed caption keeps its entry in the list: One is 0, Two is
    // 1.
    EXPECT_EQ(ViewTags::tag(caption(2)), 5);
}

// The order of the cases matters, because Align and Spacing leave the main slider's range as they
// find it. Align follows Stroke and so still shows -8 to 0; Spacing follows Background and still
// shows 0 to 1.
TEST_F(TextCaptions, CategoryTabsSetTheSliderAndTheRowShown) {
    struct Case {
        TextCategories::Category category;
        const char* label; // nullptr: unchanged
        double minimum, maximum;
        bool colours, spacing, align;
    } cases[] = {
        {TextCategories::Stroke, "Thickness", -8, 0, true, false, false},
        {TextCategories::Align, nullptr, -8, 0, false, false, true},
        {TextCategories::Background, "Opacity", 0, 1, true, false, false},
        {TextCategories::Spacing, nullptr, 0, 1, false, true, false},
        {TextCategories::Shadow, "Opacity", 0.2, 1, true, false, false},
        {TextCategories::Text, "Opacity", 0.2, 1, true, false, false},
    };
    write("Mia");
    EXPECT_EQ(find<QLabel>("sliderLbl")->text(), "Opacity") << "the panel opens on TEXT";
    EXPECT_EQ(slider("mainSlider")->minimumValue(), 0.2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        tab(c.category);
        EXPECT_EQ(editor->textStylePanel->category(), c.category);
        if (c.label) {
            EXPECT_EQ(find<QLabel>("sliderLbl")->text(), c.label);
        }
        EXPECT_DOUBLE_EQ(slider("mainSlider")->minimumValue(), c.minimum);
        EXPECT_DOUBLE_EQ(slider("mainSlider")->maximumValue(), c.maximum);
        EXPECT_EQ(shows("colorOpacityView"), c.colours);
        EXPECT_EQ(shows("spacingView"), c.spacing);
        EXPECT_EQ(shows("alignView"), c.align);
        auto* tapped = button("textCategory" + QString::number(c.category));
        for (int i = 0; i < 6; ++i) {
            auto* item = button("textCategory" + QString::number(i));
            // A widget's style may not be applied until it is polished, so this comes before the
            // palette is read.
            item->ensurePolished();
            // Exactly one tab is highlighted: the tapped one has white text and the other five
            // have black.
            EXPECT_EQ(item->palette().color(QPalette::ButtonText), item == tapped ? Qt::white : Qt::black);
        }
    }
}

TEST_F(TextCaptions, MainSliderStylesTheSelectedCaptionPerCategory) {
    write("Mia");
    CaptionLabel* label = caption(0);
    ValueSlider* main = slider("mainSlider");

    tab(TextCategories::Text);
    main->setRealValue(0.5);
    EXPECT_DOUBLE_EQ(label->style().opacity, 0.5);

    tab(TextCategories::Stroke);
    main->setRealValue(-3.7);
    EXPECT_DOUBLE_EQ(label->style().strokeWidth, -3.7);
    // Changing the stroke redraws the caption in the panel's selected font at 25 points, so the
    // size drops from the 30 a new caption starts with.
    EXPECT_EQ(label->style().font.pointSizeF(), 25) << "drawn in the selected font";

    tab(TextCategories::Shadow);
    // Offset, colour and opacity are checked before the slider is moved, so they come from opening
    // the tab alone.
    EXPECT_EQ(label->style().shadowOffset, QPointF(5, 5));
    EXPECT_EQ(label->style().shadowColor, QColor(Qt::black));
    EXPECT_GT(label->style().shadowOpacity, 0) << "the shadow shows once its tab is open";
    EXPECT_DOUBLE_EQ(main->realValue(), label->style().shadowOpacity)
        << "the slider shows the caption's value";
    main->setRealValue(0.9);
    EXPECT_DOUBLE_EQ(label->style().shadowOpacity, 0.9);

    tab(TextCategories::Background);
    main->setRealValue(0.4);
    // rgb() leaves the alpha out, so colour and opacity are compared separately. The alpha gets a
    // tolerance because QColor stores it as an integer.
    EXPECT_EQ(label->style().backgroundColor.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(label->style().backgroundColor.alphaF(), 0.4, 0.01);

    tab(TextCategories::Text);
    // The slider last stood at 0.4 for the background, so reading 0.5 here shows that it is
    // reloaded from the caption when the tab changes.
    EXPECT_DOUBLE_EQ(main->realValue(), 0.5) << "back on TEXT the slider shows the caption's opacity";
    EXPECT_DOUBLE_EQ(label->style().strokeWidth, -3.7) << "each part keeps its value";
    EXPECT_DOUBLE_EQ(label->style().shadowOpacity, 0.9);
}

TEST_F(TextCaptions, ColourChoicesFollowTheOpenCategory) {
    write("Mia");
    CaptionLabel* label = caption(0);
    tab(TextCategories::Stroke);
    // A fractional width makes the truncation below visible: the slider applies -5.5 as it is, and
    // the next colour change reapplies it as -5, cut towards zero rather than rounded to -6.
    slider("mainSlider")->setRealValue(-5.5);

    tab(TextCategories::Text);
    pick("Red");
    EXPECT_EQ(label->style().textColor, red());
    // Choosing a text colour leaves the stroke in its own colour, still white at this point.
    EXPECT_EQ(label->style().strokeColor, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(label->style().strokeWidth, -5) << "later colour changes use the truncated stroke width";
    EXPECT_EQ(label->style().font.pointSizeF(), 25)
        << "re-rendered in the selected font, not the 30-point one";

    tab(TextCategories::Stroke);
    pick("Navy");
    EXPECT_EQ(label->style().strokeColor, ColorPickerView::palette()[17].color);
    EXPECT_EQ(label->style().textColor, red());

    tab(TextCategories::Shadow);
    pick("Purple");
    EXPECT_EQ(label->style().shadowColor, ColorPickerView::palette()[15].color);

    tab(TextCategories::Background);
    // The opacity is set before the colour is picked, to show that a new background colour takes
    // over the current 0.6 instead of turning opaque.
    slider("mainSlider")->setRealValue(0.6);
    pick("Gold");
    EXPECT_EQ(label->style().backgroundColor.rgb(), ColorPickerView::palette()[5].color.rgb());
    EXPECT_NEAR(label->style().backgroundColor.alphaF(), 0.6, 0.01);
    EXPECT_EQ(label->style().textColor, red()) << "a background colour leaves the text alone";

    // The colour dialog's choice is applied the same way.
    editor->textStylePanel->colorPickerViewControllerDidFinish(QColor(10, 200, 30));
    // Background is still the open category, so that is the part the dialog's colour goes to.
    EXPECT_EQ(label->style().backgroundColor.rgb(), QColor(10, 200, 30).rgb());
}

TEST_F(TextCaptions, StylingWaitsForASelectedCaption) {
    write("Mia");
    CaptionLabel* label = caption(0);
    // A copy, not a reference, so it keeps the values from before the controls are used.
    const CaptionStyle before = label->style();
    addPicture(); // now a picture is selected
    // Fatal on purpose: with a caption still selected, the comparisons below would say nothing
    // about styling without one.
    ASSERT_EQ(editor->selectedCaptionLabel(), nullptr);
    tab(TextCategories::Text);
    pick("Red");
    slider("mainSlider")->setRealValue(0.3);
    slider("characterSpacingSlider")->setRealValue(4);
    button("rightAlignBtn")->click();
    button("font4")->click();
    EXPECT_EQ(label->style().textColor, before.textColor);
    EXPECT_EQ(label->style().opacity, before.opacity);
    EXPECT_EQ(label->style().letterSpacing, before.letterSpacing);
    EXPECT_EQ(label->style().alignment, before.alignment);
    EXPECT_EQ(label->style().font, before.font);
}

TEST_F(TextCaptions, SpacingAndAlignmentKeepTheRestOfTheStyle) {
    // Two lines of text, so that line spacing has a gap to act on.
    write("Happy\nbirthday");
    CaptionLabel* label = caption(0);
    tab(TextCategories::Stroke);
    // A whole number, so the truncation applied when the style is rebuilt cannot alter it and the
    // final check can expect exactly -4.
    slider("mainSlider")->setRealValue(-4);
    tab(TextCategories::Spacing);
    slider("characterSpacingSlider")->setRealValue(3.5);
    slider("lineSpacingSlider")->setRealValue(12);
    tab(TextCategories::Align);
    struct Case {
        const char* button;
        Qt::Alignment alignment;
    } cases[] = {{"leftAlignBtn", Qt::AlignLeft},
                 {"rightAlignBtn", Qt::AlignRight},
                 {"centerAlignBtn", Qt::AlignHCenter}};
    for (const Case& c : cases) {
        button(c.button)->click();
        EXPECT_EQ(label->style().alignment, c.alignment) << c.button;
    }
    // Checked after three alignment changes, so a rebuild that dropped an earlier setting would
    // show here.
    EXPECT_DOUBLE_EQ(label->style().letterSpacing, 3.5);
    EXPECT_DOUBLE_EQ(label->style().lineSpacing, 12);
    EXPECT_DOUBLE_EQ(label->style().strokeWidth, -4);
}

// Every catalogue font is a bundled face: the font Qt picks for it is that face, not a fallback.
TEST_F(TextCaptions, EveryCatalogueFontResolvesToABundledFamily) {
    write("Mia");
    CaptionLabel* label = caption(0);
    const QStringList& fonts = editor->catalogues.fontArr;
    ASSERT_EQ(fonts.size(), 64);
    for (qint64 i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(fonts[i].toStdString());
        // Only the family matters in this lookup. Its size of 20 differs from the caption's 30, so
        // the size check below cannot pass by picking up this one.
        const std::optional<QFont> font = Fonts::fontWithName(fonts[i], 20);
        ASSERT_TRUE(font.has_value());
        // Qt names a family that is also installed on the system with its foundry added: "Family [Foundry]".
        EXPECT_EQ(QFontInfo(*font).family().section(" [", 0, 0), font->family()) << "the bundled face itself";
        button("font" + QString::number(i))->click();
        EXPECT_EQ(label->style().font.family(), font->family());
        EXPECT_EQ(label->style().font.pointSizeF(), 30) << "at the caption's own size";
        // The chosen font's item is marked by its text colour.
        EXPECT_EQ(button("font" + QString::number(i))->palette().color(QPalette::ButtonText),
                  QColor(84, 37, 222));
    }
}

// The strip fills with stand-ins at once; each cell then takes its own face from the registration.
TEST_F(TextCaptions, EveryFontCellShowsItsOwnFace) {
    write("Mia");
    const QStringList& fonts = editor->catalogues.fontArr;
    QStringList families;
    for (const QString& name : fonts)
        families << Fonts::fontWithName(name, 14).value_or(QFont()).family();
    // Counts the cells whose font already has the expected family. The buttons can be used without
    // a null check because write() has waited for the strip's last item.
    const auto cellsWithTheirFace = [&] {
        int n = 0;
        for (qint64 i = 0; i < fonts.size(); ++i)
            n += button("font" + QString::number(i))->font().family() == families[i];
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellsWithTheirFace() == fonts.size(); }, 10000));
    // Repeats the condition as a comparison, so a failure prints how many cells had their face
    // instead of just "false".
    EXPECT_EQ(cellsWithTheirFace(), fonts.size());
}

TEST_F(TextCaptions, DoubleTapEditsTheCaptionsText) {
    write("Happy birthday");
    addPicture();
    auto* sticker = static_cast<StickerView*>(editor->allTxtStickerView[0].data());
    // Adding the picture moved the selection away from the caption, so it is selected again before
    // the double tap.
    editor->setSelectedStickerView(sticker);
    QTest::mouseDClick(sticker, Qt::LeftButton, {}, sticker->rect().center());
    EXPECT_TRUE(entryOpen());
    EXPECT_EQ(find<QTextEdit>("textBox")->toPlainText(), "Happy birthday");
    find<QTextEdit>("textBox")->setPlainText("Happy birthday, Mia");
    // Confirms by the button rather than through write(), which would first go to the entry screen
    // from the main collection instead of keeping the edit opened by the double tap.
    button("textviewdoneBtn")->click();
    EXPECT_EQ(caption(0)->text(), "Happy birthday, Mia");
    EXPECT_EQ(editor->allTxtStickerView.size(), 1) << "edited, not added";
}

TEST_F(TextCaptions, TappingACaptionOpensTheStylePanelAndAPictureClosesIt) {
    write("Mia");
    addPicture();
    // The panel is closed first, so that finding it open afterwards can only be the work of the
    // tap.
    editor->textStylePanel->txtAdjustCross();
    ASSERT_FALSE(adjustPanelOpen());
    auto* captionSticker = static_cast<StickerView*>(editor->allTxtStickerView[0].data());
    editor->stickerViewDidTap(captionSticker);
    EXPECT_TRUE(adjustPanelOpen());
    EXPECT_EQ(editor->selectedCaptionLabel(), caption(0));
    // Index 1 of the full list is the picture, as the caption was added before it.
    editor->stickerViewDidTap(static_cast<StickerView*>(editor->allStickerView[1].data()));
    EXPECT_FALSE(adjustPanelOpen());
}

TEST_F(TextCaptions, CrossClosesThePanelAndKeepsCaptionsAndMovie) {
    editor->videoURL = Url::fileURLWithPath(tmp.filePath("current.mp4"));
    write("Mia");
    button("txtAdjustCross")->click();
    EXPECT_FALSE(adjustPanelOpen());
    EXPECT_EQ(editor->containerViewCenterConstraint.constant(), 0);
    EXPECT_EQ(editor->videoURL.path(), tmp.filePath("current.mp4"));
    EXPECT_FALSE(editor->allTxtStickerView[0]->isHidden());
    EXPECT_FALSE(ProgressHud::isVisible());
}

// Done closes the panel and nothing more: no job, no movie, even with a movie that cannot be read; the
// caption stays a live view over the preview.
TEST_F(TextCaptions, DoneOnlyClosesThePanelAndTheCaptionStaysLive) {
    const Url notAMovie = Url::fileURLWithPath(tmp.filePath("notes.mp4"));
    {
        // The inner scope destroys the QFile, which flushes and closes it, before the editor is
        // given the path.
        QFile file(notAMovie.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a movie");
    }
    editor->videoURL = notAMovie;
    write("Mia");
    // Listed after the caption is written and just before the click, so any difference later comes
    // from Done.
    const QStringList files = QDir(Paths::temporaryDirectory()).entryList(QDir::Files);
    button("txtAdjustDone")->click();
    EXPECT_FALSE(adjustPanelOpen());
    EXPECT_FALSE(ProgressHud::isVisible()) << "no burn-in";
    // Runs the event loop for 100 ms, so that a queued job or an alert would have time to appear
    // before the checks that there is none.
    QTest::qWait(100);
    EXPECT_EQ(editor->presentedViewController(), nullptr) << "nothing to fail";
    EXPECT_EQ(editor->videoURL, notAMovie);
    EXPECT_EQ(QDir(Paths::temporaryDirectory()).entryList(QDir::Files), files);
    EXPECT_FALSE(editor->allTxtStickerView[0]->isHidden());
    EXPECT_FALSE(static_cast<StickerView*>(editor->allTxtStickerView[0].data())->isRemoved());
}

// Write, style and Done: the preview shows the caption where it was placed, in its colours, and
// nothing of it elsewhere.
TEST_F(TextCaptions, TheStyledCaptionShowsOverThePreviewAtItsPlace) {
    write("HAPPY");
    CaptionLabel* label = caption(0);
    auto* sticker = static_cast<StickerView*>(editor->allTxtStickerView[0].data());
    tab(TextCategories::Text);
    pick("Red");
    tab(TextCategories::Stroke);
    slider("mainSlider")->setRealValue(-4);
    pick("Sunflower");
    button("font9")->click(); // a heavy face: thick strokes to measure
    ASSERT_EQ(label->style().textColor, red());
    // Taken after the last style change, since a different font may change the caption's size, and
    // before Done, so it is the place the caption must still have afterwards.
    const QRectF box = sticker->outline().boundingRect();

    button("txtAdjustDone")->click();
    EXPECT_FALSE(adjustPanelOpen());
    EXPECT_FALSE(ProgressHud::isVisible());
    EXPECT_FALSE(sticker->isRemoved());
    EXPECT_EQ(frontmost(editor->containerView), editor->overlayView.data());

    editor->setSelectedStickerView(nullptr); // no handle or outline in the picture
    // grab() draws the overlay and its children only, so the movie view beneath adds no pixels.
    // ARGB32 keeps the alpha that the colour tests below rely on.
    const QImage preview = editor->overlayView->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // An alpha above 200 leaves out faint edge pixels. Red needs green below 90 and yellow needs
    // it above 170, so no pixel counts as both, and blended tones between the two count as
    // neither.
    auto isRed = [](QColor c) { return c.alpha() > 200 && c.red() > 170 && c.green() < 90 && c.blue() < 90; };
    auto isYellow = [](QColor c) {
        return c.alpha() > 200 && c.red() > 200 && c.green() > 170 && c.blue() < 130;
    };
    int redInside = 0, yellowInside = 0, colouredOutside = 0;
    // Two pixels of slack on each side for smoothed edges: a box from x = 40 to 350 is searched
    // from 38 to 352.
    const QRectF margin = box.adjusted(-2, -2, 2, 2);
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QColor c = preview.pixelColor(x, y);
            if (margin.contains(x, y)) {
                redInside += isRed(c) ? 1 : 0;
                yellowInside += isYellow(c) ? 1 : 0;
            } else {
                colouredOutside += isRed(c) || isYellow(c) ? 1 : 0;
            }
        }
    EXPECT_GT(redInside, 200) << "the letters' fill";
    EXPECT_GT(yellowInside, 80) << "their outline";
    EXPECT_EQ(colouredOutside, 0);

    // A frame chosen afterwards shows over the movie too.
    EXPECT_EQ(editor->frameImgView->parentWidget(), editor->overlayView.data());
    // The frame view already exists with no image, so the image found after the click comes from
    // the chosen frame.
    EXPECT_TRUE(editor->frameImgView->image().isNull());
    QAbstractButton* frameItem = nullptr;
    editor->didSelectItemAtIndexPath(editor->mainCollection, 1); // FRAMES
    // The predicate also stores the button it finds, so `frameItem` is set once the wait succeeds;
    // ASSERT stops the test before a null pointer could be clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (frameItem = button("frame0")) != nullptr; }, 5000));
    frameItem->click();
    EXPECT_FALSE(editor->frameImgView->image().isNull());
    EXPECT_FALSE(editor->frameImgView->isHidden());
    // The overlay has to stay in front after a frame is chosen, as it holds both the frame and the
    // captions.
    EXPECT_EQ(frontmost(editor->containerView), editor->overlayView.data());
}

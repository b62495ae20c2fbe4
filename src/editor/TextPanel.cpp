/*
 * Runs the caption entry screen, whose widgets are built on the first opening and then hidden and
 * shown again. isTextNew, set by the way the screen was opened, decides whether Done adds a
 * caption or rewrites the selected one. Close and Done both end in leave, which empties the box
 * for the next opening.
 */
#include "TextPanel.h"

#include "CaptionFace.h"
#include "EditorPanel.h"
#include "VideoViewController.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/StickerView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

TextPanel::TextPanel(VideoViewController& editor) : editor(editor) {}

void TextPanel::build() {
    // Both ways of opening call this, so an existing screen is kept. The QPointer turns null if
    // the screen is destroyed, and the next call then builds a new one.
    if (textView) return;
    QWidget* root = editor.view();
    textView = new QWidget(root);
    textView->setObjectName("textView");
    textView->setAttribute(Qt::WA_StyledBackground);
    textView->setStyleSheet("#textView { background: rgba(10, 6, 24, 240); }");
    textView->setGeometry(root->rect());
    textBox = new QTextEdit(textView);
    textBox->setObjectName("textBox");
    textBox->setAccessibleName("Caption text");
    textBox->setPlaceholderText("Type your wish");
    textBox->setGeometry(30, 120, textView->width() - 60, qRound(textView->height() * 0.5));
    textBox->setAcceptRichText(false);
    textBox->setFont(CaptionFace::standIn(CaptionFace::entrySize));
    textBox->setStyleSheet("QTextEdit { color: white; background: transparent; border: none;"
                           " border-radius: 20px; padding: 120px 10px 10px 10px; }");
    // Centring is set on the document's default option, so it also holds for text put in later by
    // setPlainText.
    QTextOption centred = textBox->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignCenter);
    textBox->document()->setDefaultTextOption(centred);
    auto* shadow = new QGraphicsDropShadowEffect(textBox);
    shadow->setColor(QColor(0, 0, 0, qRound(0.4 * 255)));
    shadow->setOffset(0.75, 0.75);
    shadow->setBlurRadius(20);
    textBox->setGraphicsEffect(shadow);
    Fonts::withFont(CaptionFace::name, CaptionFace::entrySize, textBox,
                    [box = textBox](const QFont& font) { box->setFont(font); });
    EditorPanel::textButton(textView, "textviewcrossBtn", "Close", Qt::white, [this] {
        textviewcrossBtn();
    })->setGeometry(8, 10, 90, 36);
    EditorPanel::textButton(textView, "textviewdoneBtn", "Done", Qt::white, [this] {
        textviewdoneBtn();
    })->setGeometry(textView->width() - 98, 10, 90, 36);
    textView->hide();
}

void TextPanel::openForNewCaption() {
    build();
    isTextNew = true;
    textBox->setFocus();
    ViewAnimation::animateLayout(editor.view(), ViewAnimation::panelMs, [this] {
        // The cover and the new constraint take effect inside the animated block; layoutIfNeeded
        // applies the constraint there, so the move is part of the animation.
        cover();
        editor.containerViewCenterConstraint.setConstant(VideoViewController::panelOpenOffset);
        static_cast<LayoutView*>(editor.view())->layoutIfNeeded();
    });
}

void TextPanel::edit(StickerView* caption) {
    auto* label = dynamic_cast<CaptionLabel*>(caption->contentView());
    // A picture sticker has no CaptionLabel as its content; it returns here before the screen is
    // built or covered.
    if (!label) return;
    build();
    isTextNew = false;
    cover();
    textBox->setPlainText(label->text());
    textBox->setFocus();
}

void TextPanel::cover() {
    // The editor's view may have changed size since the screen was built, so the geometry is taken
    // afresh.
    textView->setGeometry(editor.view()->rect());
    ViewTags::bringSubviewToFront(textView);
    textView->show();
    editor.updateHistoryButtons();
}

void TextPanel::textviewcrossBtn() {
    leave();
}

void TextPanel::textviewdoneBtn() {
    const QString text = textBox->toPlainText();
    // Empty text adds and commits nothing, and a caption being edited keeps its old words.
    if (!text.isEmpty()) {
        if (isTextNew) {
            editor.addTextSticker(text);
            editor.textStylePanel->openOverPreview();
        } else if (CaptionLabel* label = editor.selectedCaptionLabel()) {
            label->setText(text);
        }
        // The commit follows the change to the preview, so that it takes in the new caption or
        // text.
        editor.commitOverlayItems();
    }
    leave();
}

void TextPanel::leave() {
    textBox->clearFocus();
    textBox->clear();
    // Hidden before the history buttons are updated, so isOpen already answers false by then.
    textView->hide();
    editor.updateHistoryButtons();
    editor.doneBtn->show();
}

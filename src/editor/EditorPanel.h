#pragma once
// A tool panel of the editor: a white card (title, Cancel, Done, body) that rests below the
// screen and slides up over the menu. The card is built when the panel first opens, so opening
// the editor stays light; the panel shows its part of a greeting whether its card is built or not.
#include "greeting/Greeting.h"
#include "platform/ui/LayoutConstraint.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;
class VideoViewController;

class EditorPanel {
  public:
    // The card: its object name, title, the body's height and the object names of its buttons.
    struct Design {
        QString name, title;
        int bodyHeight;
        QString cancelName, doneName;
    };

    // `restingConstant`: the bottom constant that rests the card below the screen; `hidesDone`:
    // the editor's Done is hidden while the panel is open.
    EditorPanel(VideoViewController& editor, Design design, double restingConstant, bool hidesDone);
    virtual ~EditorPanel();
    EditorPanel(const EditorPanel&) = delete;
    EditorPanel& operator=(const EditorPanel&) = delete;

    // Builds the card on first use and slides it in, the preview moving up (or to `previewOffset`).
    void open();
    void open(double previewOffset);
    // Shows the greeting's part in the preview and marks it in the panel's strip.
    virtual void show(const Greeting& greeting) = 0;

    QWidget* card() const { return card_; } // null until the panel first opens
    LayoutConstraint& bottom() { return bottom_; }
    // The card shows or is on its way in.
    bool isOpen() const;

    // A card with its title, Cancel and Done (each only when named) over an empty body, resting
    // below `root`'s bottom edge and hidden; returns the body.
    static QWidget* makeCard(QWidget* root, const Design& design, std::function<void()> cancel,
                             std::function<void()> done);
    // A white card with rounded top corners (the panels' and the menu's).
    static QWidget* whiteCard(QWidget* parent, const QString& name);
    // A plain text button of the editor's panels and entry screen.
    static QPushButton* textButton(QWidget* parent, const QString& name, const QString& title, QColor colour,
                                   std::function<void()> action);

  protected:
    // Fills the body once the card is built (the strip).
    virtual void buildBody(QWidget* body) = 0;
    virtual void cancel() = 0;
    virtual void done() = 0;
    // Slides the card out, the preview back to the centre; `replay` plays the movie from its start.
    void close(bool replay = false);

    VideoViewController& editor;

  private:
    void build();
    const Design design_;
    const double restingConstant_;
    const bool hidesDone_;
    LayoutConstraint bottom_;
    QPointer<QWidget> card_;
};

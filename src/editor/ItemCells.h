#pragma once
// The cells of the editor's menu and sticker grid and of the music screen's lists. They
// carry only their subviews; what each shows is set by the screen filling the list.
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// One entry of the main menu: an icon over a title, 72 × 65 points.
class MainBtnsCell : public CollectionViewCell {
  public:
    static inline const QString cellIdentifier = "MainBtnsCell";
    explicit MainBtnsCell(QWidget* parent = nullptr);

    QPointer<ImageView> btnImageView;
    QPointer<QLabel> btnTextLbl;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

// One sticker of the current category: the picture, fitted to the cell.
class StickerCell : public CollectionViewCell {
  public:
    static inline const QString cellIdentifier = "StickerCell";
    explicit StickerCell(QWidget* parent = nullptr);

    ImageView* stickerImageView = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

// One song row; its text is set by the song list.
class MusicCell : public TableViewCell {
  public:
    static inline const QString cellIdentifier = "MusicCell";
    explicit MusicCell(Style style = Default, QWidget* parent = nullptr)
        : TableViewCell(style, cellIdentifier, parent) {}
};

// One category tile of the music screen: the category's picture.
class MusicCatCell : public TableViewCell {
  public:
    static inline const QString cellIdentifier = "MusicCatCell";
    explicit MusicCatCell(Style style = Default, QWidget* parent = nullptr);

    QPointer<ImageView> catImageView;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

#pragma once
// The editor's constant catalogues: parallel lists where entry i of each list
// belongs together. Names are bundle resources, except fonts, transition
// display names and theme labels.
#include <QStringList>
#include <vector>

struct EditorCatalogues {
    // Frames: pictures and their thumbnails.
    QStringList frameArray, frameThumbs;
    // Themes: animation resources, thumbnails, labels.
    QStringList themeArray, themeThumbs, themeText;
    // Transitions: display names, thumbnails, effect codes (0…41 without 11), as the
    // transition catalogue lists them.
    QStringList transitions, transImgs;
    std::vector<int> effectss;
    // Stickers: category thumbnails and one list of sticker images per category.
    QStringList stickCatArr;
    std::vector<QStringList> sticker2DArray;
    // Caption adjustment tabs and fonts.
    QStringList txtCatArr, fontArr;

    static EditorCatalogues make();
};

// Every resource name the catalogues and screens use must resolve in the bundle.
#include "editor/EditorCatalogues.h"
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Fonts.h"

#include <gtest/gtest.h>

namespace {
// Gathers the names that fail instead of stopping at the first, so one run reports all of them.
QStringList missingImages(const QStringList& names) {
    QStringList missing;
    for (const QString& name : names)
        if (Bundle::imageNamed(name).isNull()) missing << name;
    return missing;
}
} // namespace

TEST(CatalogueResources, EveryPictureResolves) {
    const EditorCatalogues c = EditorCatalogues::make();
    // Large pictures and their thumbnails are separate resources, so both lists are checked.
    QStringList names = c.frameArray + c.frameThumbs + c.themeThumbs + c.transImgs + c.stickCatArr +
                        SharedCatalogues::glitterArray() + SharedCatalogues::glitterThumbArray() +
                        SharedCatalogues::filterLookupArray();
    for (const QStringList& row : c.sticker2DArray)
        names += row;
    // The menu's icons, plain and highlighted.
    for (const VideoViewController::MenuItem& item : VideoViewController().menu)
        names << item.icon << item.icon + "1";
    // Screen chrome: buttons, handles, backgrounds, the filter sample picture.
    names += QStringList{"playBtn", "pauseBtn", "thumbCircle", "Close",   "Rotate",
                         "Flip",    "playIcon", "homebg",      "homebgX", "trans2"};
    // Music category tiles.
    names += QStringList{"My Music", "Birthday", "Acoustic", "Cinematic", "Electronica", "Pop", "Urban"};
    // Comparing with an empty list, rather than testing for emptiness, makes the failure message
    // print the missing names.
    EXPECT_EQ(missingImages(names), QStringList());
}

TEST(CatalogueResources, ThemeAnimationsSongAndFontsResolve) {
    const EditorCatalogues c = EditorCatalogues::make();
    // Starts at 1 because the first theme is the choice that shows nothing, so it has no animation
    // to find.
    for (int i = 1; i < c.themeArray.size(); ++i)
        EXPECT_FALSE(Bundle::urlForResource(c.themeArray[i], "gif").isEmpty())
            << c.themeArray[i].toStdString();
    EXPECT_FALSE(Bundle::urlForResource("Ravello Happy Birthday", "mp3").isEmpty());
    // An empty result means the font could not be had by that name; the two names added here are
    // used beside the catalogue's.
    for (const QString& font : c.fontArr + QStringList{"Poppins-Medium", "Helvetica Neue"})
        EXPECT_TRUE(Fonts::fontWithName(font, 20).has_value()) << font.toStdString();
    // Shows that a missing file does give an empty URL, without which the checks above could not
    // fail.
    EXPECT_TRUE(Bundle::urlForResource("no such resource", "gif").isEmpty());
}

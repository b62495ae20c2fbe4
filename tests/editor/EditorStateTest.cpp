/*
 * Checks the editor's starting values and the catalogues without showing a window. The first test
 * reads a new editor before its view exists, then loads the view and opens the sticker panel to
 * see what each step sets. The second builds the catalogues directly and pins their sizes and
 * chosen entries, because lists such as names, thumbnails and codes are matched by index alone.
 */
#include "editor/SharedCatalogues.h"
#include "editor/VideoViewController.h"

#include <gtest/gtest.h>

TEST(EditorState, FreshEditorStartsFromTheDefaults) {
    VideoViewController editor;
    EXPECT_FALSE(editor.isViewLoaded()) << "creation builds no view";
    EXPECT_EQ(editor.btnTag, 0);
    EXPECT_EQ(editor.greeting, Greeting()) << "nothing chosen yet";
    EXPECT_EQ(editor.count, 1);
    EXPECT_EQ(editor.currentSlideIndex, 0);
    // Neither true nor false until somebody sets it, unlike the other defaults.
    EXPECT_FALSE(editor.isFirst.has_value());
    EXPECT_TRUE(editor.videoURL.isEmpty());
    EXPECT_TRUE(editor.imgArray.isEmpty());
    QStringList titles;
    for (const VideoViewController::MenuItem& item : editor.menu)
        titles << item.title;
    EXPECT_EQ(titles, QStringList({"SLIDESHOW", "FRAMES", "THEMES", "MUSIC", "FILTERS", "STICKER", "TEXT"}));
    EXPECT_EQ(editor.menu.back().icon, "text");

    // Set before view() is called, since the view's loading is what changes the state checked
    // next.
    editor.isFirst = true;
    editor.view();
    EXPECT_EQ(editor.currentSlideIndex, 8) << "set once the view has loaded";
    EXPECT_EQ(editor.stickerPanel->card(), nullptr) << "built when first opened";
    EXPECT_EQ(editor.textPanel->screen(), nullptr) << "built when first opened";
    // Opened directly on the panel, with no menu tap; it then shows the first sticker category.
    editor.stickerPanel->open();
    EXPECT_EQ(editor.stickerPanel->shownStickers(), editor.catalogues.sticker2DArray.front());
}

TEST(EditorCatalogues, ParallelListsLineUp) {
    const EditorCatalogues c = EditorCatalogues::make();
    EXPECT_EQ(c.frameArray.size(), 33);
    EXPECT_EQ(c.frameThumbs.last(), "frameThumb33");
    EXPECT_EQ(c.themeArray[5], "Pixel polly");
    EXPECT_EQ(c.themeThumbs[2], "Confetti1");
    EXPECT_EQ(c.themeText[4], "Crackers");
    ASSERT_EQ(c.transitions.size(), 41);
    ASSERT_EQ(c.transImgs.size(), 41);
    ASSERT_EQ(c.effectss.size(), 41u);
    struct Case {
        int index;
        const char* name;
        const char* thumb;
        // Equal to the index up to 10 and one higher from 11 on, because code 11 is skipped: index
        // 11 has 12 and index 40 has 41.
        int code;
    } cases[] = {
        {0, "None", "None", 0},          {8, "Circle", "trans8", 8},  {10, "Circle Open", "trans10", 10},
        {11, "Distance", "trans11", 12}, {14, "Warp", "trans14", 15}, {19, "Warp", "trans19", 20},
        {40, "Morph", "trans40", 41}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.transitions[k.index], k.name);
        EXPECT_EQ(c.transImgs[k.index], k.thumb);
        EXPECT_EQ(c.effectss[k.index], k.code);
    }
    EXPECT_EQ(std::count(c.effectss.begin(), c.effectss.end(), 11), 0);
    ASSERT_EQ(c.sticker2DArray.size(), 6u);
    // One size per sticker category, in the order of the rows; adding a sticker means changing its
    // entry here.
    const int rowSizes[] = {26, 13, 29, 20, 20, 18};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.sticker2DArray[i].size(), rowSizes[i]);
    EXPECT_EQ(c.sticker2DArray[2].last(), "crackers29");
    EXPECT_EQ(c.stickCatArr.size(), 6);
    EXPECT_EQ(c.txtCatArr.first(), " TEXT ");
    EXPECT_EQ(c.fontArr.size(), 64);
    EXPECT_EQ(c.fontArr.first(), "Aurelig-Regular");
    EXPECT_EQ(c.fontArr.last(), "Yellowtail");
    EXPECT_EQ(SharedCatalogues::glitterArray().size(), 16);
    // The names count from 1, so index 15 holds number 16.
    EXPECT_EQ(SharedCatalogues::glitterThumbArray()[15], "glitterThumbs16");
    EXPECT_EQ(SharedCatalogues::filterLookupArray().first(), "BD1");
    EXPECT_EQ(SharedCatalogues::filterLookupArray().size(), 32);
}

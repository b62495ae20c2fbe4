// Every list of the editor and of the music screen, used with the keyboard
// alone: each item has a name of its own for a screen reader, Tab reaches the
// list from the control that opened it, the arrow keys walk it and Enter or
// Space chooses an item.
#include "EditorOnScreen.h"
#include "editor/MusicCatViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ThumbnailButton.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTags.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>

namespace {

using Items = QList<QAbstractButton*>;

// The buttons of a strip in catalogue order.
Items stripItems(ScrollStrip* strip) {
    // A strip that does not exist yet gives an empty list, which lets waitForItems call this again
    // and again while a panel is opening. Sorting by tag makes items[i] the catalogue's item i,
    // whatever order the strip keeps its subviews in.
    Items items;
    if (!strip) return items;
    for (QWidget* item : strip->subviews())
        if (auto* button = qobject_cast<QAbstractButton*>(item)) items << button;
    std::sort(items.begin(), items.end(),
              [](QWidget* a, QWidget* b) { return ViewTags::tag(a) < ViewTags::tag(b); });
    return items;
}

// Takes a null list as stripItems does, for the same polling.
Items cells(const CollectionView* list) {
    Items items;
    if (!list) return items;
    for (qint64 i = 0; i < list->numberOfItems(); ++i)
        items << list->cellForItem(i);
    return items;
}

// The chosen item of a strip is told by a black border one unit wide. A button that is not a
// ThumbnailButton counts as unmarked, so the cases over collection and table cells check the
// effect of the choice instead.
bool marked(QAbstractButton* item) {
    auto* thumb = dynamic_cast<ThumbnailButton*>(item);
    return thumb && thumb->borderWidth() == 1 && thumb->borderColor() == Qt::black;
}

// Needed ahead of its definition because ListCase's functions take the fixture, while the fixture
// itself is parameterised with ListCase.
class KeyboardLists;

// One list and how to use it: `open` brings it up by keyboard, the shared test walks to item
// `chosen` and presses `chooseKey`, and `check` looks at the outcome.
struct ListCase {
    const char* name;
    // Opens the list's panel or screen with the keyboard where the app offers a control for it;
    // returns the list's items once they are all there.
    std::function<Items(KeyboardLists&)> open;
    // The exact number of items; one too many fails as well as one too few.
    int count;
    // Counted from 0 and at least 1, because the walk in the test first goes to item 1 and from
    // there only forward.
    int chosen;
    QString chosenName;
    Qt::Key chooseKey;
    // The choice of item `chosen` took effect.
    std::function<void(KeyboardLists&, QAbstractButton* item)> check;
};

// GoogleTest finds this by argument lookup, so it has to stay in ListCase's namespace. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const ListCase& list, std::ostream* out) {
    *out << list.name;
}

class KeyboardLists : public EditorOnScreen, public ::testing::WithParamInterface<ListCase> {
  protected:
    void SetUp() override {
        EditorOnScreen::SetUp();
        if (HasFatalFailure()) return;
        Storyboard::registerScreen("MusicCatViewController",
                                   [] { return std::make_shared<MusicCatViewController>(); });
        // Qt reports a focus widget just for the active window, so without this focused() would be
        // null and each key press would fail.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

  public:
    using EditorOnScreen::button;
    using EditorOnScreen::editor;
    using EditorOnScreen::find;
    using EditorOnScreen::strip;
    // This and the helpers around it are public because the lambdas in `cases` call them from
    // outside the class.
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Looks up the focused widget afresh for each key, so a run of presses follows the focus as it
    // moves.
    static void press(Qt::Key key) {
        ASSERT_NE(focused(), nullptr) << "nothing has the keyboard's focus";
        QTest::keyClick(focused(), key);
    }
    // Waits out a panel's slide with 100 ms to spare.
    static void settle() { QTest::qWait(ViewAnimation::panelMs + 100); }
    // Gives the focus to `control` as a Tab would, then presses Space on it.
    void pressWithKeyboard(QWidget* control) {
        // A disabled or hidden control does not take the focus, and the assertion then names it.
        // The focus left on the opening control is also where the test's later Tab walk sets out
        // from.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->accessibleName().toStdString();
        press(Qt::Key_Space);
        settle();
    }
    Items openedFromMenu(int menuItem, const std::function<Items()>& items, int count) {
        pressWithKeyboard(editor->mainCollection->cellForItem(menuItem));
        return waitForItems(items, count);
    }
    static Items waitForItems(const std::function<Items()>& items, int count) {
        // Calls `items` anew at each poll, since the strip itself may appear late. Reaching
        // `count` ends the wait, but a longer list is returned whole and left to the exact
        // comparison in the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return items().size() >= count; }, 10000))
            << items().size() << " of " << count;
        return items();
    }
    // The text menu item, a caption typed and Done: the text style panel slides in.
    void typeCaption() {
        pressWithKeyboard(editor->mainCollection->cellForItem(6));
        auto* box = find<QTextEdit>("textBox");
        ASSERT_NE(box, nullptr);
        // The box has to take the focus by itself when the text item is chosen; no key moves it
        // there.
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, "Happy birthday");
        pressWithKeyboard(button("textviewdoneBtn"));
    }
    MusicCatViewController* music() const {
        // Null when no music screen is presented. The music cases then return an empty list and
        // fail on the count.
        return dynamic_cast<MusicCatViewController*>(editor->presentedViewController());
    }
};

// The same walk for each entry of `cases`: names first, then Tab into the list, arrows and Tab
// along it, and last the choosing key. After `open` no pointer and no direct call on an item is
// used to move or choose.
TEST_P(KeyboardLists, ItemsAreNamedAndChosenWithKeysAlone) {
    const ListCase& list = GetParam();
    const Items items = list.open(*this);
    ASSERT_EQ(items.size(), list.count);

    // A set drops duplicates, so it ends up as large as the list only when the names all differ.
    QSet<QString> names;
    for (QAbstractButton* item : items) {
        const QString name = item->accessibleName();
        EXPECT_FALSE(name.trimmed().isEmpty()) << item->objectName().toStdString();
        // A stock word or the widget's class name would not tell a listener which item this is.
        EXPECT_NE(name, "Button");
        EXPECT_NE(name, item->metaObject()->className());
        names << name;
    }
    EXPECT_EQ(names.size(), items.size()) << "two items share a name";
    EXPECT_EQ(items[list.chosen]->accessibleName(), list.chosenName);

    // Tab from the control that opened the list reaches its first item.
    constexpr int mostTabs = 150;
    // Stops at whichever item of the list gets the focus first, and the assertion below then
    // demands that it is item 0. The limit ends the loop when the list cannot be reached.
    for (int tabs = 0; tabs < mostTabs && !items.contains(focused()); ++tabs)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), items[0]) << "Tab does not reach the list's first item";

    // Right walks forward, Left back, Tab on; the focused item is scrolled into view.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // The focus has gone from 0 to 1 to 2 and is now back on 1.
    press(Qt::Key_Left);
    // Alternates the two keys from item 1 on. For `chosen` = 4, Right leads to 2, Tab to 3 and
    // Right to 4; for `chosen` = 1 the loop does not run.
    for (int i = 1; i < list.chosen; ++i)
        press(i % 2 ? Qt::Key_Right : Qt::Key_Tab);
    ASSERT_EQ(focused(), items[list.chosen]);
    // The item lies in a content widget, that in the viewport, and that in the scroll area, hence
    // three parents up. One more widget in between would make the cast give null.
    auto* area = qobject_cast<QAbstractScrollArea*>(
        items[list.chosen]->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    // The item's rectangle in the viewport's coordinates; it has to fit in whole, so an item cut
    // off at the edge fails.
    const QRect shown(items[list.chosen]->mapTo(area->viewport(), QPoint()), items[list.chosen]->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the focused item is out of sight";

    press(list.chooseKey);
    list.check(*this, items[list.chosen]);
    // Choosing may move the focus out of the list, which is accepted. If it stays inside, it has
    // to be on the item just chosen.
    if (focused() != nullptr && items.contains(focused())) {
        EXPECT_EQ(focused(), items[list.chosen]) << "choosing moved the focus to another item";
    }
}

const ListCase cases[] = {
    {"Transitions",
     [](KeyboardLists& t) {
         // Two photos, so that the chosen transition renders.
         QImage photo(64, 64, QImage::Format_RGB32);
         photo.fill(Qt::darkGreen);
         t.editor->imgArray = {Image{photo, QImageIOHandler::TransformationNone, photo.size()},
                               Image{photo, QImageIOHandler::TransformationNone, photo.size()}};
         // Keeps the greeting's photo list as long as imgArray.
         t.editor->greeting.photos.resize(2);
         return t.openedFromMenu(
             0, [&] { return stripItems(t.strip("transScrollView")); }, 41);
     },
     41, 3, "BowTie H", Qt::Key_Return,
     [](KeyboardLists& t, QAbstractButton* item) {
         EXPECT_TRUE(marked(item));
         EXPECT_TRUE(ProgressHud::isVisible()) << "the chosen transition renders";
         // The index changes when the movie is ready and not at the key press, so this waits for
         // the render.
         EXPECT_TRUE(QTest::qWaitFor([&] { return t.editor->currentSlideIndex == 3; }, 120000))
             << "and plays once rendered";
     }},
    {"Frames",
     [](KeyboardLists& t) {
         return t.openedFromMenu(
             1, [&] { return stripItems(t.editor->view()->findChild<ScrollStrip*>("frameScrollView")); }, 33);
     },
     33, 2, "Frame 3", Qt::Key_Space,
     [](KeyboardLists& t, QAbstractButton* item) {
         EXPECT_TRUE(marked(item));
         const QImage frame = Bundle::imageNamed(t.editor->catalogues.frameArray[2]);
         EXPECT_EQ(t.editor->frameImgView->image(), frame);
     }},
    {"Themes",
     [](KeyboardLists& t) {
         return t.openedFromMenu(
             2, [&] { return stripItems(t.editor->view()->findChild<ScrollStrip*>("themeScrollView")); }, 7);
     },
     7, 1, "Theme Rain", Qt::Key_Enter,
     [](KeyboardLists& t, QAbstractButton* item) {
         EXPECT_TRUE(marked(item));
         EXPECT_EQ(t.editor->gifImgView->gifName(), "Rain");
     }},
    {"Filters",
     [](KeyboardLists& t) {
         return t.openedFromMenu(
             4, [&] { return stripItems(t.editor->view()->findChild<ScrollStrip*>("filterScrollView")); },
             32);
     },
     32, 1, "Look 1", Qt::Key_Return,
     [](KeyboardLists&, QAbstractButton* item) { EXPECT_TRUE(marked(item)); }},
    {"Glitter",
     [](KeyboardLists& t) {
         // The glitter button belongs to the filter panel, so that panel is opened first. The
         // returned items are dropped; the call is there for its wait.
         t.openedFromMenu(
             4, [&] { return stripItems(t.editor->view()->findChild<ScrollStrip*>("filterScrollView")); },
             32);
         t.pressWithKeyboard(t.button("glitterOpenBtn"));
         return t.waitForItems(
             [&] { return stripItems(t.editor->view()->findChild<ScrollStrip*>("glitterScrollView")); }, 16);
     },
     16, 2, "Glitter 3", Qt::Key_Space,
     [](KeyboardLists&, QAbstractButton* item) { EXPECT_TRUE(marked(item)); }},
    {"StickerCategories",
     [](KeyboardLists& t) {
         return t.openedFromMenu(
             5, [&] { return stripItems(t.strip("stickerScrollView")); }, 6);
     },
     6, 2, "Crackers stickers", Qt::Key_Return,
     [](KeyboardLists& t, QAbstractButton* item) {
         EXPECT_TRUE(marked(item));
         EXPECT_EQ(t.editor->stickerPanel->shownStickers(), t.editor->catalogues.sticker2DArray[2]);
     }},
    {"Stickers",
     [](KeyboardLists& t) {
         return t.openedFromMenu(
             5, [&] { return cells(t.find<CollectionView>("stickerCollection")); }, 26);
     },
     26, 3, "Sticker Bday 4", Qt::Key_Enter,
     [](KeyboardLists& t, QAbstractButton*) { EXPECT_EQ(t.editor->allStickerView.size(), 1); }},
    {"TextCategories",
     [](KeyboardLists& t) {
         // The style panel with these categories comes in after a caption has been typed, as for
         // the fonts below.
         t.typeCaption();
         return t.waitForItems([&] { return stripItems(t.strip("txtCatScrollView")); }, 6);
     },
     6, 3, "Background", Qt::Key_Return,
     [](KeyboardLists& t, QAbstractButton*) { EXPECT_EQ(t.editor->textStylePanel->category(), 3); }},
    {"Fonts",
     [](KeyboardLists& t) {
         t.typeCaption();
         return t.waitForItems([&] { return stripItems(t.strip("fontScrollView")); }, 64);
     },
     64, 4, "Font BebasNeue-Regular", Qt::Key_Space,
     [](KeyboardLists& t, QAbstractButton*) {
         const CaptionLabel* caption = t.editor->selectedCaptionLabel();
         ASSERT_NE(caption, nullptr);
         // The resource name and the family name of a font can differ, so the expected family is
         // taken from the font loaded by that name. The size of 12 plays no part in the
         // comparison.
         const std::optional<QFont> bebas = Fonts::fontWithName("BebasNeue-Regular", 12);
         ASSERT_TRUE(bebas.has_value());
         EXPECT_EQ(caption->style().font.family(), bebas->family());
     }},
    {"MusicCategories",
     [](KeyboardLists& t) {
         t.pressWithKeyboard(t.editor->mainCollection->cellForItem(3));
         if (!t.music()) return Items();
         // The expected length comes from the screen's own category list, and the 7 below then
         // checks that list's size.
         return t.waitForItems([&] { return cells(t.music()->catTable); }, int(t.music()->musicCat.size()));
     },
     7, 2, "Acoustic", Qt::Key_Return,
     [](KeyboardLists& t, QAbstractButton*) { EXPECT_EQ(t.music()->topText, t.music()->musicCat[2]); }},
    {"Songs",
     [](KeyboardLists& t) {
         t.pressWithKeyboard(t.editor->mainCollection->cellForItem(3));
         if (!t.music()) return Items();
         // Acoustic's songs slide up.
         t.pressWithKeyboard(t.music()->catTable->cellForRow(2));
         return t.waitForItems([&] { return cells(t.music()->musicTable); }, 11);
     },
     11, 1, "Acoustic breeze", Qt::Key_Space,
     [](KeyboardLists& t, QAbstractButton*) {
         EXPECT_EQ(t.music()->selectedSong, t.music()->musicArray[1]);
     }},
};

// GoogleTest accepts just letters, digits and underscores in these suffixes and needs them to be
// unique, which binds the `name` of each case.
INSTANTIATE_TEST_SUITE_P(EveryList, KeyboardLists, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

} // namespace

// The song and movie pickers used with the keyboard alone: every row has a
// name of its own for a screen reader, the arrow keys walk the list and Enter
// chooses a row, once.
#include "platform/ui/MoviePickerViewController.h"
#include "platform/ui/SongPickerViewController.h"

#include <QAccessible>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A picker on screen with its list filled from `folder`, and every answer it gave.
struct OpenPicker {
    std::shared_ptr<ViewController> screen;
    // The pickers' callbacks keep a pointer to this list, so an OpenPicker must stay at one
    // address. That is why `open` returns it on the heap.
    QStringList answers;
    QListWidget* list() const { return screen->view()->findChild<QListWidget*>(); }
};

struct PickerCase {
    const char* name;
    // Returns once loading has ended, so the test can count the rows at once.
    std::function<std::unique_ptr<OpenPicker>(const QString& folder)> open;
    QStringList rowNames; // how each row's spoken name starts
    QString secondFile;
};

// GoogleTest finds this by its name and parameter and prints the short name for a case instead of
// its raw bytes.
void PrintTo(const PickerCase& picker, std::ostream* out) {
    *out << picker.name;
}

// The array is built before main, but its lambdas create widgets only when a test calls them, by
// which time the application object has to exist.
const PickerCase pickers[] = {
    {"Songs",
     [](const QString& folder) {
         auto open = std::make_unique<OpenPicker>();
         // Stands in for reading tags: the test's files are empty, so title, artist and length are
         // made up from the file name and constants.
         auto picker = std::make_shared<SongPickerViewController>([](const Url& file) {
             return std::optional(SongPickerViewController::Song{
                 file, "Song " + QFileInfo(file.path()).baseName(), "Band", 61});
         });
         // Captures the address of the list, not the local `open`, which is gone after the return
         // while the list lives on.
         picker->didPickSong = [answers = &open->answers](SongPickerViewController*, const Url& song) {
             *answers << QFileInfo(song.path()).fileName();
         };
         picker->view();
         picker->showFolder(folder);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 5000));
         open->screen = picker;
         return open;
     },
     {"Song a, Band", "Song c, Band"},
     "c.mp3"},
    {"Movies",
     [](const QString& folder) {
         auto open = std::make_unique<OpenPicker>();
         // A fixed 42 seconds for each file, which the rows speak as 0:42.
         auto picker = std::make_shared<MoviePickerViewController>([](const QString&) {
             MoviePickerViewController::Description description;
             description.seconds = 42;
             return description;
         });
         // An answer without a path is recorded as "none", so a cancelled pick would also fail the
         // final comparison.
         picker->delegate = [answers = &open->answers](MoviePickerViewController*,
                                                       std::optional<QString> path) {
             *answers << (path ? QFileInfo(*path).fileName() : QString("none"));
         };
         picker->showFolder(folder);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 5000));
         open->screen = picker;
         return open;
     },
     {"b.mp4, 0:42", "d.mp4, 0:42"},
     "d.mp4"},
};

class PickerKeyboard : public ::testing::TestWithParam<PickerCase> {};

TEST_P(PickerKeyboard, RowsAreNamedAndOneIsChosenWithKeysAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two files for each picker, interleaved by name: a picker that ignored the file type would
    // list four rows.
    const QStringList files = {"a.mp3", "b.mp4", "c.mp3", "d.mp4"};
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<OpenPicker> open = GetParam().open(folder.path());
    QListWidget* list = open->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);

    QWidget* window = open->screen->view();
    window->resize(390, 600);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // What a screen reader reads for each row: a name of its own that tells the file.
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(rows, nullptr);
    QSet<QString> names;
    for (int row = 0; row < list->count(); ++row) {
        const QString name = rows->child(row)->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(GetParam().rowNames[row])) << name.toStdString();
        EXPECT_FALSE(name.contains('\n')) << name.toStdString();
        names << name;
    }
    // A set drops duplicates, so equal counts mean that no two rows share a name.
    EXPECT_EQ(names.size(), list->count());

    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    // With two rows the second Down ends on row 1 whether or not the list began with a current
    // row, since it stops at the last one.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    // The list still receives this key after the choice made with Return; it must not lead to a
    // second answer.
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(open->answers, QStringList{GetParam().secondFile}) << "one answer, for the second row";
}

// The case name becomes the end of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(BothPickers, PickerKeyboard, ::testing::ValuesIn(pickers),
                         [](const ::testing::TestParamInfo<PickerCase>& info) { return info.param.name; });

} // namespace

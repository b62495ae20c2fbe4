// The pickers with a folder of more files than their lists hold: the last row
// (or tile) tells how many are left out, its name says the same to a screen
// reader, and it opens a file dialog on the folder from which any file can be
// chosen. The movie list starts every row's text at the same place.
#include "platform/ui/MoreFiles.h"
#include "platform/ui/MoviePickerViewController.h"
#include "platform/ui/PhotoPickerViewController.h"
#include "platform/ui/SongPickerViewController.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A picker listing a folder, and the files it answered (the photo picker's selection).
struct OpenPicker {
    // Shared ownership keeps the picker and its view alive for as long as a test holds the
    // OpenPicker.
    std::shared_ptr<ViewController> screen;
    // Looks at the current answers on each call, so the same function gives an empty list before a
    // choice and the chosen paths after it.
    std::function<QStringList()> answers;
    // The search goes through the whole widget tree below the view and gives null when it holds no
    // list, which the first test checks before it uses the result.
    QListWidget* list() const { return screen->view()->findChild<QListWidget*>(); }
};

struct PickerCase {
    // Also becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* extension;
    // The number of files listed, not of rows: a folder with more files shows limit + 1 rows, the
    // extra one being the row for the rest.
    int limit;
    // Returns once loading has ended or the wait has run out. It uses EXPECT, because an ASSERT
    // cannot return from a function that gives back a value.
    std::function<std::unique_ptr<OpenPicker>(const QString& folder)> open;
};

// Each entry hides how its picker is built and how it answers, so the tests below can treat the
// three alike.
const PickerCase pickers[] = {
    {"Photos", "jpg", PhotoPickerViewController::maxListed,
     [](const QString& folder) {
         auto open = std::make_unique<OpenPicker>();
         auto picker = std::make_shared<PhotoPickerViewController>(
             PhotoPickerViewController::Configuration{.selectionLimit = 15});
         picker->showFolder(folder);
         // qWaitFor runs the event loop while it waits, for at most ten seconds. The wait also
         // asks for a view, since OpenPicker::list() goes through it.
         EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading() && picker->view(); }, 10000));
         // This picker is asked for its selection, while the other two report a choice through a
         // callback that has to be recorded.
         open->answers = [picker] { return picker->selectedPaths(); };
         open->screen = picker;
         return open;
     }},
    {"Songs", "mp3", SongPickerViewController::maxListed,
     [](const QString& folder) {
         auto open = std::make_unique<OpenPicker>();
         // Shared by the callback that fills it and the function that reads it, since both outlive
         // this lambda.
         auto picked = std::make_shared<QStringList>();
         // Answers for each file without opening it, so the empty files made by makeFiles do as
         // songs.
         auto picker = std::make_shared<SongPickerViewController>([](const Url& file) {
             return std::optional(SongPickerViewController::Song{file, file.path(), {}, -1});
         });
         picker->didPickSong = [picked](SongPickerViewController*, const Url& song) {
             *picked << song.path();
         };
         picker->view();
         picker->showFolder(folder);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 10000));
         open->answers = [picked] { return *picked; };
         open->screen = picker;
         return open;
     }},
    {"Movies", "mp4", MoviePickerViewController::maxListed,
     [](const QString& folder) {
         auto open = std::make_unique<OpenPicker>();
         auto picked = std::make_shared<QStringList>();
         // An empty description is enough here, as these tests look at row counts and names and
         // not at pictures or lengths.
         auto picker = std::make_shared<MoviePickerViewController>(
             [](const QString&) { return MoviePickerViewController::Description{}; });
         // A call without a path leaves the answers as they are, so it would show up as a missing
         // choice.
         picker->delegate = [picked](MoviePickerViewController*, std::optional<QString> path) {
             if (path) *picked << *path;
         };
         picker->showFolder(folder);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 10000));
         open->answers = [picked] { return *picked; };
         open->screen = picker;
         return open;
     }},
};

// `count` empty files named file0000.EXT… in the folder, in sorted order.
QStringList makeFiles(const QString& folder, int count, const QString& extension) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // The number is padded to four digits so that name order is number order: 12 with "jpg"
        // gives file0012.jpg, which sorts before file0100.jpg.
        QFile file(QString("%1/file%2.%3").arg(folder).arg(i, 4, 10, QChar('0')).arg(extension));
        // Opening for writing is what creates the file; it is closed, still empty, when `file`
        // goes out of scope at the end of the round.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        paths << file.fileName();
    }
    return paths;
}

// Asks the list's accessible interface for the name of one row, as a screen reader would, rather
// than reading the item's own text.
QString spokenName(QListWidget* list, int row) {
    return QAccessible::queryAccessibleInterface(list)->child(row)->text(QAccessible::Name);
}

// Each TEST_P below runs once for each entry of `pickers`.
class PickerMoreFiles : public ::testing::TestWithParam<PickerCase> {};

TEST_P(PickerMoreFiles, TheLastRowTellsTheRestAndOpensTheFolder) {
    const PickerCase& picker = GetParam();
    QTemporaryDir folder;
    // Three files over the limit, which is where the 3 in the expected row name comes from.
    const QStringList files = makeFiles(folder.path(), picker.limit + 3, picker.extension);
    std::unique_ptr<OpenPicker> open = picker.open(folder.path());
    QListWidget* list = open->list();
    ASSERT_NE(list, nullptr);
    // Must hold before the rows are used by index: rows 0 to limit - 1 are files and row `limit`
    // is the one for the rest.
    ASSERT_EQ(list->count(), picker.limit + 1);
    QWidget* window = open->screen->view();
    window->resize(390, 700);
    window->show();
    // The click below needs real row positions, so the window is given its size and shown first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(spokenName(list, picker.limit).toStdString(), "3 more — Browse…");
    EXPECT_TRUE(spokenName(list, picker.limit - 1).contains("file"));

    QListWidgetItem* more = list->item(picker.limit);
    // Scrolling has to come before the rectangle is read, because visualItemRect answers in
    // viewport coordinates and the last row of a long list starts out far below the visible part.
    list->scrollToItem(more);
    const QPoint centre = list->visualItemRect(more).center();
    // Sent to the viewport, the child widget through which a Qt item view gets its mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre); // still one dialog
    // Finds dialogs that are descendants of the picker's window, so the dialog has to be given a
    // parent there.
    const QList<QFileDialog*> dialogs = window->findChildren<QFileDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    QFileDialog* dialog = dialogs.first();
    // Comparing file infos rather than strings asks whether it is the same folder, not whether the
    // path is spelt the same.
    EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()), QFileInfo(folder.path()));
    EXPECT_TRUE(dialog->nameFilters().join(' ').contains(QString("*.") + picker.extension));
    // Opening the dialog must not count as a choice yet.
    EXPECT_TRUE(open->answers().isEmpty());

    // The folder's last file (which the photo and movie lists leave out; the song list keeps the first
    // songs the folder walk finds).
    dialog->selectFile(files.last());
    // QFileDialog makes accept() protected while QDialog has it public. The cast gets at it, and
    // the virtual call still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept(); // as its Open button does
    // Comparing the whole list also catches a path that is answered twice.
    EXPECT_EQ(open->answers(), QStringList{files.last()});
}

TEST_P(PickerMoreFiles, AFolderThatFitsHasNoSuchRow) {
    const PickerCase& picker = GetParam();
    QTemporaryDir folder;
    // Exactly the limit, the largest folder that still fits: one file more would bring the extra
    // row.
    makeFiles(folder.path(), picker.limit, picker.extension);
    std::unique_ptr<OpenPicker> open = picker.open(folder.path());
    ASSERT_EQ(open->list()->count(), picker.limit);
    EXPECT_FALSE(spokenName(open->list(), picker.limit - 1).contains("more"));
}

// The generator turns an entry into its name, giving tests such as
// EveryPicker/PickerMoreFiles.AFolderThatFitsHasNoSuchRow/Songs.
INSTANTIATE_TEST_SUITE_P(EveryPicker, PickerMoreFiles, ::testing::ValuesIn(pickers),
                         [](const ::testing::TestParamInfo<PickerCase>& info) { return info.param.name; });

// Where the text of a row starts: the first column holding grey ink (the pictures are red).
int textStart(const QImage& shot, const QRect& row) {
    // Columns are the outer loop, so the first hit is the leftmost one whatever its height in the
    // row.
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            // Grey means opaque, not too light, and with channels close together: (120, 120, 120)
            // counts, while pure red and white both fail the test for red below 190.
            if (c.alpha() == 255 && c.red() < 190 && std::abs(c.red() - c.green()) < 24 &&
                std::abs(c.green() - c.blue()) < 24)
                return x;
        }
    // Tells that the row has no such ink; the caller's check against 72 fails on it.
    return -1;
}

TEST(MoviePickerRows, EveryRowsTextStartsAtTheSamePlace) {
    QTemporaryDir folder;
    // Wide, tall, square and unplayable movies, their names alike so their first letters line up.
    const QList<QSize> shapes = {{160, 90}, {90, 160}, {64, 64}, {}};
    // The digit in the name is the index into `shapes`, which the describing function below reads
    // back.
    for (int i = 0; i < shapes.size(); ++i)
        QFile(folder.filePath(QString("Movie%1.mp4").arg(i))).open(QIODevice::WriteOnly);
    MoviePickerViewController picker([shapes](const QString& path) {
        MoviePickerViewController::Description description;
        // For Movie2.mp4 the base name is "Movie2", its last character gives 2, and so the movie
        // is 64 × 64.
        const QSize shape = shapes[QFileInfo(path).baseName().back().digitValue()];
        // The last shape is a default QSize, which counts as empty, so Movie3 gets a description
        // with no frame and stands for the unplayable movie.
        if (shape.isEmpty()) return description;
        description.firstFrame = QImage(shape, QImage::Format_RGB32);
        description.firstFrame.fill(Qt::red);
        description.seconds = 12;
        return description;
    });
    picker.showFolder(folder.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.isLoading(); }, 5000));
    picker.view()->resize(390, 700);
    picker.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.view()));
    QListWidget* list = picker.view()->findChild<QListWidget*>();
    const QImage shot = picker.view()->grab().toImage();
    QList<int> starts;
    for (int row = 0; row < list->count(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        // Row rectangles are relative to the viewport but the picture shows the whole view, so
        // they are shifted by the viewport's place in it.
        starts << textStart(shot, rect.translated(list->viewport()->mapTo(picker.view(), QPoint())));
    }
    ASSERT_EQ(starts.size(), 4);
    EXPECT_GT(starts.first(), 72) << "the text starts right of the pictures";
    // Keeps the picture for a look when a check has failed; a passing run leaves no file behind.
    if (HasFailure()) shot.save(QDir::temp().filePath("movie-picker-rows.png"));
    for (int row = 1; row < starts.size(); ++row)
        EXPECT_EQ(starts[row], starts.first()) << "row " << row;
}

} // namespace

/*
 * Drives the photo picker on temporary folders of generated pictures and looks at it from outside:
 * rows and thumbnails in its QListWidget, the names a screen reader gets, and the results handed
 * to the delegate. showFolder returns before the rows are there, and thumbnails follow later
 * still, so the tests wait with QTest::qWaitFor, which keeps the event loop running. Tests that
 * need thumbnails or keys give the view a phone-like size and show it first, because the visible
 * area decides what is loaded and how many columns there are.
 */
#include "platform/ui/PhotoPickerViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

// Readable failure messages for names and paths.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {
// A folder of small photos in distinct colours, named p00.png, p01.png, …
QStringList writePhotos(const QString& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage img(60, 40, QImage::Format_RGB32);
        // The hues are spread evenly over the circle: 8 photos lie 45 degrees apart. Since i stays
        // below count, the hue stays below 360.
        img.fill(QColor::fromHsv(i * 360 / count, 160, 230));
        // Padding to two digits makes the order by name equal the order by number, which the row
        // checks rely on: p02 comes before p10.
        paths << QDir(folder).filePath(QString("p%1.png").arg(i, 2, 10, QChar('0')));
        EXPECT_TRUE(img.save(paths.last()));
    }
    return paths;
}

// `count` copies of one camera-sized JPEG, so that each thumbnail takes a while.
void writeCameraPhotos(const QString& folder, int count) {
    QImage img(2400, 1600, QImage::Format_RGB32);
    img.fill(QColor(70, 130, 180));
    // The picture is encoded once and then copied, which is quicker than saving it each time.
    // Names run from c000.jpg to c039.jpg for 40 photos.
    const QString first = QDir(folder).filePath("c000.jpg");
    ASSERT_TRUE(img.save(first));
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(QFile::copy(first, QDir(folder).filePath(QString("c%1.jpg").arg(i, 3, 10, QChar('0')))));
}

QListWidget* gridOf(PhotoPickerViewController& picker) {
    return picker.view()->findChild<QListWidget*>();
}

// Counts the rows whose decoration is set; a row without a thumbnail yet holds a null value there.
int thumbnailsShown(QListWidget* grid) {
    int shown = 0;
    for (int row = 0; row < grid->count(); ++row)
        shown += !grid->item(row)->data(Qt::DecorationRole).isNull();
    return shown;
}
} // namespace

TEST(PhotoPicker, ListsTheChosenFolderOnlyInTheBackground) {
    QTemporaryDir folder;
    writePhotos(folder.path(), 3);
    // The subfolder with two photos and the text file are bait: a picker that went into subfolders
    // or listed other files would show more than three rows.
    QDir(folder.path()).mkdir("holiday");
    writePhotos(folder.filePath("holiday"), 2);
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    PhotoPickerViewController picker({15, true});
    picker.showFolder(folder.path());
    QListWidget* grid = gridOf(picker);
    // No event loop has run since showFolder, so rows found now would have been added within the
    // call itself.
    EXPECT_EQ(grid->count(), 0) << "the folder is listed off the GUI thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->count() > 0; }, 5000));
    ASSERT_EQ(grid->count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->item(row)->toolTip(), QString("p0%1.png").arg(row));
}

TEST(PhotoPicker, LoadsTheThumbnailsOfTheRowsInViewFirst) {
    QTemporaryDir folder;
    writePhotos(folder.path(), 60);
    PhotoPickerViewController picker({15, true});
    picker.view()->resize(390, 844);
    picker.view()->show();
    picker.showFolder(folder.path());
    QListWidget* grid = gridOf(picker);
    // Waits for the full list and for the end of loading; with 60 photos and three columns there
    // are 20 lines, too many for the window. What is loaded by then is what the view asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->count() == 60 && !picker.isLoading(); }, 5000));
    QCoreApplication::processEvents(); // the last thumbnails on their way
    const int inView = thumbnailsShown(grid);
    EXPECT_GT(inView, 0);
    EXPECT_LT(inView, 60);
    EXPECT_FALSE(grid->item(0)->data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(grid->item(59)->data(Qt::DecorationRole).isNull()) << "out of view, not loaded yet";

    // Scrolling is the only trigger here: nothing else asks for the last row's thumbnail.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->item(59)->data(Qt::DecorationRole).isNull(); }, 5000));
}

TEST(PhotoPicker, ClosingStopsEveryThumbnailLoad) {
    QTemporaryDir folder;
    writeCameraPhotos(folder.path(), 40);
    // Work left in the shared pool by earlier tests would spoil the check below that the picker
    // leaves it free.
    QThreadPool::globalInstance()->waitForDone();
    for (bool finishing : {false, true}) {
        PhotoPickerViewController picker({15, true});
        picker.delegate = [](PhotoPickerViewController*, std::vector<PickerResult>) {};
        picker.view()->resize(390, 844);
        picker.view()->show();
        picker.showFolder(folder.path());
        QListWidget* grid = gridOf(picker);
        // Closing right after the first thumbnail catches the picker with most of the 40 large
        // photos still to load.
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailsShown(grid) > 0; }, 10000));
        if (finishing) {
            // finish() is tried with a photo chosen, so that it has something to hand over.
            picker.toggle(QDir(folder.path()).filePath("c000.jpg"));
            picker.finish();
        } else {
            picker.cancel();
        }
        EXPECT_FALSE(picker.isLoading());
        // Image scaling lends work to the shared pool for a moment; nothing of the picker stays there.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(100)) << "the shared pool is free";
        const int shown = thumbnailsShown(grid);
        QTest::qWait(300);
        EXPECT_EQ(thumbnailsShown(grid), shown) << "nothing arrives after the picker closed";
    }
}

TEST(PhotoPicker, TheKeyboardAlonePicksPhotosThatAScreenReaderNames) {
    QTemporaryDir folder;
    const QStringList paths = writePhotos(folder.path(), 4);
    PhotoPickerViewController picker({15, true});
    QStringList added;
    picker.delegate = [&](PhotoPickerViewController*, std::vector<PickerResult> results) {
        // The cast is unchecked: it relies on the picker giving out file-based providers.
        for (const PickerResult& result : results)
            added << static_cast<FileItemProvider*>(result.itemProvider.get())->path();
    };
    picker.view()->resize(390, 844);
    picker.view()->show();
    picker.showFolder(folder.path());
    QListWidget* grid = gridOf(picker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->count() == 4; }, 5000));
    QAccessibleInterface* photos = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(photos, nullptr);
    // Asks for the names anew on each call, so it shows the selection at that moment.
    auto spoken = [&] {
        QStringList names;
        for (int i = 0; i < photos->childCount(); ++i)
            names << photos->child(i)->text(QAccessible::Name);
        return names;
    };
    EXPECT_EQ(spoken(), QStringList({"p00.png, not selected", "p01.png, not selected",
                                     "p02.png, not selected", "p03.png, not selected"}));

    // The keyboard starts on the first photo once the picker has appeared.
    picker.viewDidAppear(false);
    // focusWidget() is null while no window of the application is active, hence the wait before
    // the focus is checked.
    picker.view()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker.view()));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(added.isEmpty()) << "nothing to add yet";
    // The keys go right to p01 and pick it, right to p02 and pick it, then left twice to p00 and
    // down to p03, the third pick. Down depends on the 390-pixel width that gives three columns.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Down); // p03 sits below p00 in a grid of three columns
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(spoken(), QStringList({"p00.png, not selected", "p01.png, selected 1", "p02.png, selected 2",
                                     "p03.png, selected 3"}));
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space); // drops p01; the later picks move up
    EXPECT_EQ(spoken(), QStringList({"p00.png, not selected", "p01.png, not selected", "p02.png, selected 1",
                                     "p03.png, selected 2"}));
    // The results come in the order of picking, here p02 and p03. Return was tried above with
    // nothing picked; Enter is a key code of its own.
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(added, QStringList({paths[2], paths[3]}));
}

TEST(PhotoPicker, Screenshot) {
    QTemporaryDir folder;
    const QStringList paths = writePhotos(folder.path(), 8);
    PhotoPickerViewController picker({15, true});
    picker.view()->resize(390, 844);
    picker.view()->show();
    picker.showFolder(folder.path());
    QListWidget* grid = gridOf(picker);
    // Eight photos fill three lines of the grid, all within the window, so every thumbnail can be
    // awaited without scrolling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnailsShown(grid) == 8; }, 5000));
    picker.toggle(paths[2]);
    picker.toggle(paths[5]);
    QTest::qWait(50);
    // The picture goes outside the temporary folder, which is deleted at the end of the test, so
    // it can be looked at afterwards.
    QDir().mkpath("/tmp/wishreel-shots");
    EXPECT_TRUE(picker.view()->grab().save("/tmp/wishreel-shots/picker.png"));
}

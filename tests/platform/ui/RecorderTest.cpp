/*
 * Records a widget into numbered picture files and checks the files, the counter and how a
 * recording ends. Pictures are taken on the event loop, which the tests keep running with
 * qWaitFor, and are written in the background, so a test calls waitForWrites() before it looks at
 * the folder. The fixture gives each test its own folder and recorder and collects the log lines,
 * which may come from another thread. A recording ends by stop(), by a folder that cannot be
 * written or by the view going away.
 */
#include "platform/ui/Recorder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProgrammingError.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace {

// Held for each access to `logged` that can overlap with the writer thread.
std::mutex loggedMutex;
QStringList logged; // lines may come from the writer thread

// The log sink for the tests. It may be called from more than one thread, so it takes the lock
// before adding a line.
void keepLine(const QString& line) {
    std::lock_guard lock(loggedMutex);
    logged << line;
}

// A view filled with one colour.
class ColouredView : public QWidget {
  public:
    ColouredView(QColor colour, QSize size) {
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        // Without this a plain widget does not paint its palette's window colour, and the pictures
        // would not show it.
        setAutoFillBackground(true);
        resize(size);
    }
};

// A large view of noise: its pictures take far longer to encode than to grab.
class NoiseView : public QWidget {
  public:
    NoiseView() : noise_(700, 700, QImage::Format_RGB32) {
        // The noise is made once here and not when painting, so grabbing stays cheap. Random
        // pixels compress badly, which is what makes the encoding slow.
        auto* random = QRandomGenerator::global();
        for (int y = 0; y < noise_.height(); ++y) {
            // A pixel of Format_RGB32 is one 32-bit word, so a whole random number can be stored
            // as it is; the format ignores the top byte.
            auto* row = reinterpret_cast<quint32*>(noise_.scanLine(y));
            for (int x = 0; x < noise_.width(); ++x)
                row[x] = random->generate();
        }
        resize(noise_.size());
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, noise_); }

  private:
    QImage noise_;
};

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        recorder.outputPath = tmp.path();
        logged.clear();
        // The sink is shared by the whole program, so TearDown takes it out again to keep this
        // test's collector from getting later lines.
        Log::setSink(keepLine);
    }
    void TearDown() override { Log::setSink(nullptr); }

    // Records until `frames` more pictures were taken, then stops and waits for the writes.
    void record(qint64 frames) {
        // Counted from the present value, because the counter goes on from one recording to the
        // next and does not return to 0.
        const qint64 target = recorder.imageCounter() + frames;
        recorder.start();
        // At least the target, not exactly: further pictures may be taken before the condition is
        // looked at again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.imageCounter() >= target; }, 5000));
        recorder.stop();
        // Comes after stop(), so that no new picture can join the queue while the writes are being
        // waited for.
        recorder.waitForWrites();
    }
    QStringList writtenFiles() const { return filesIn(tmp); }
    static QStringList filesIn(const QTemporaryDir& dir) {
        // Sorting by name is also sorting by number, as the numbers are padded to six digits.
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }

    // Declared before the recorder, so it is destroyed after it: the folder is still there while
    // the recorder shuts down.
    QTemporaryDir tmp;
    Recorder recorder;
    ColouredView view{QColor(200, 30, 60), QSize(64, 48)};
};

TEST_F(RecorderTest, NewRecorderHasTheDocumentedDefaults) {
    // An optional keeps a variable that was not set apart from one set to nothing, so the end of
    // the test can put back either state.
    const std::optional<QByteArray> dataHome =
        qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    // Set before the recorder is made, so that a path worked out in its constructor sees the
    // test's folder too.
    qputenv("XDG_DATA_HOME", tmp.filePath("data").toUtf8());
    Recorder fresh;
    EXPECT_EQ(fresh.name, "image");
    EXPECT_FALSE(fresh.outputJPG);
    EXPECT_TRUE(fresh.view.isNull());
    EXPECT_TRUE(fresh.outputPath.isEmpty());
    EXPECT_EQ(fresh.imageCounter(), 0);
    EXPECT_FALSE(fresh.referenceDate().has_value());
    EXPECT_FALSE(fresh.isRecording());
    EXPECT_EQ(fresh.applicationDocumentsDirectory(), Paths::documentsDirectory());
    EXPECT_EQ(fresh.outputFolder(), Paths::documentsDirectory());
    EXPECT_EQ(fresh.fileName(7), "image000007.png");
    fresh.outputJPG = true;
    fresh.name = "shot";
    // Six digits are the least, not the most: 7 becomes 000007, while 1234567 keeps its seven
    // digits.
    EXPECT_EQ(fresh.fileName(1234567), "shot1234567.jpg");

    fresh.stop(); // without start: nothing happens
    EXPECT_FALSE(fresh.isRecording());
    EXPECT_FALSE(fresh.referenceDate().has_value());
    if (dataHome)
        qputenv("XDG_DATA_HOME", *dataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

TEST_F(RecorderTest, StartWithoutAViewRaisesNoViewSetAndChangesNothing) {
    try {
        recorder.start();
        // Reached only if start() returns; FAIL then ends the test with its message.
        FAIL() << "start without a view returned";
    } catch (const ProgrammingError& error) {
        EXPECT_EQ(error.name(), "No view set");
        EXPECT_EQ(error.reason(), "You must set a view before calling start.");
    }
    // The error must come before any state changes: no recording, no date, no picture.
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(recorder.referenceDate().has_value());
    QTest::qWait(50); // a refresh timer, had one started, would have fired by now
    EXPECT_EQ(recorder.imageCounter(), 0);
    EXPECT_TRUE(writtenFiles().isEmpty());
}

TEST_F(RecorderTest, WritesNumberedPicturesOfTheView) {
    struct Case {
        bool jpg;
        const char* suffix;
        // Kept apart from the suffix, since Qt calls the format of a .jpg file "jpeg".
        const char* format;
        // PNG keeps colours exactly, so it is allowed no difference; JPEG is lossy and may be off
        // by 6.
        int tolerance; // per channel
    };
    for (const Case& c : {Case{false, "png", "png", 0}, Case{true, "jpg", "jpeg", 6}}) {
        SCOPED_TRACE(c.suffix);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // A new recorder for each format, so that its numbering begins at 0 and matches the index
        // in the file list.
        Recorder recording;
        recording.view = &view;
        recording.outputJPG = c.jpg;
        recording.outputPath = folder.path();
        // Taken just before start(), so the reference date can be checked to lie between two known
        // times.
        const QDateTime before = QDateTime::currentDateTime();
        recording.start();
        ASSERT_TRUE(recording.isRecording());
        ASSERT_TRUE(recording.referenceDate().has_value());
        EXPECT_GE(*recording.referenceDate(), before);
        EXPECT_LE(*recording.referenceDate(), QDateTime::currentDateTime());
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording.imageCounter() >= 4; }, 5000));
        recording.stop();
        recording.waitForWrites();

        const QStringList files = filesIn(folder);
        // The counter equals the number of files once the writes are done, so the file at index i
        // must carry the number i.
        ASSERT_EQ(files.size(), recording.imageCounter());
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i], QString("image%1.%2").arg(i, 6, 10, QChar('0')).arg(c.suffix));
            QImageReader reader(folder.filePath(files[i]));
            EXPECT_EQ(reader.format(), c.format);
            const QImage picture = reader.read();
            ASSERT_EQ(picture.size(), view.size()) << qPrintable(files[i]);
            const QColor centre = picture.pixelColor(32, 24);
            EXPECT_NEAR(centre.red(), 200, c.tolerance);
            EXPECT_NEAR(centre.green(), 30, c.tolerance);
            EXPECT_NEAR(centre.blue(), 60, c.tolerance);
        }
    }
}

// Numbering goes on across stop and start, so the second recording keeps the first one's pictures.
TEST_F(RecorderTest, StopEndsTheRefreshesAndARestartContinuesTheNumbering) {
    recorder.view = &view;
    record(3);
    const qint64 first = recorder.imageCounter();
    // Runs the event loop for a while, which would let a timer that is still active take more
    // pictures.
    QTest::qWait(100);
    EXPECT_EQ(recorder.imageCounter(), first) << "pictures were taken after stop";

    record(3);
    const QStringList files = writtenFiles();
    EXPECT_EQ(files.size(), recorder.imageCounter());
    EXPECT_EQ(files.first(), "image000000.png");
    // The counter holds the next number to use, so the newest file carries the counter less one.
    EXPECT_EQ(files.last(), recorder.fileName(recorder.imageCounter() - 1));
}

// A second start restarts the one refresh timer: a single stop ends the recording.
TEST_F(RecorderTest, StartingTwiceLeavesNoTimerRunningAfterStop) {
    recorder.view = &view;
    recorder.start();
    recorder.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.imageCounter() >= 2; }, 5000));
    recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    // Read after stop(), so that any later rise can come only from a timer left running.
    const qint64 stoppedAt = recorder.imageCounter();
    QTest::qWait(100);
    EXPECT_EQ(recorder.imageCounter(), stoppedAt);
}

TEST_F(RecorderTest, AFolderThatCannotBeWrittenStopsTheRecordingWithOneLogLine) {
    // An ordinary file stands where a folder is needed. Making a folder below it fails whoever
    // runs the test, which missing write permission would not ensure.
    QFile blocker(tmp.filePath("notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    recorder.outputPath = tmp.filePath("notAFolder/pictures");
    recorder.view = &view;
    recorder.start();
    // The test never calls stop(): the recorder has to end the recording itself after the failed
    // write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.isRecording(); }, 5000));
    recorder.waitForWrites();
    std::lock_guard lock(loggedMutex);
    // One line is expected even if several pictures were already waiting to be written when the
    // first one failed.
    ASSERT_EQ(logged.size(), 1) << qPrintable(logged.join('\n'));
    EXPECT_TRUE(logged[0].contains("could not be written")) << qPrintable(logged[0]);
    EXPECT_EQ(writtenFiles(), QStringList{"notAFolder"});
}

TEST_F(RecorderTest, AViewThatGoesAwayStopsTheRecording) {
    auto doomed = std::make_unique<ColouredView>(Qt::blue, QSize(16, 16));
    recorder.view = doomed.get();
    recorder.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.imageCounter() >= 1; }, 5000));
    // Destroys the view in the middle of the recording, again without a stop(); the recorder must
    // notice that its view is gone.
    doomed.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.isRecording(); }, 5000));
}

// Refreshes faster than the disk: the backlog stays bounded and the rest are dropped and counted.
TEST_F(RecorderTest, FramesTheWriterCannotKeepUpWithAreDropped) {
    NoiseView noise;
    recorder.view = &noise;
    // The refreshes are called directly, without start() and with no event loop between them, so
    // they come faster than the noise can be encoded.
    constexpr int refreshes = 24;
    for (int i = 0; i < refreshes; ++i)
        recorder.handleDisplayLink();
    EXPECT_GT(recorder.droppedFrames(), 0);
    // Each refresh is either counted as a picture or counted as dropped, so the two add up to 24.
    EXPECT_EQ(recorder.imageCounter() + recorder.droppedFrames(), refreshes);
    EXPECT_LT(recorder.imageCounter(), refreshes);
    recorder.waitForWrites();
    // A dropped frame uses up no number: the files on disk match the counter, not the number of
    // refreshes.
    EXPECT_EQ(writtenFiles().size(), recorder.imageCounter());
}

} // namespace

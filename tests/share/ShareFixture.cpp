/*
 * Gives the share tests a repeatable environment: a private home made once per process, and
 * folders, rating counter and log emptied before each test. While a test runs, log lines are
 * collected in a list and the question whether a URL can be opened is answered from the fixture's
 * installed list; TearDown puts both hooks back. The rest are helpers for waiting, listing files,
 * keeping screenshots and making sample media.
 */
#include "ShareFixture.h"

#include "MediaFixtures.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "share/RatingPrompt.h"
#include "share/SchemeHandlers.h"
#include "share/ShareViewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace {
// Settings paths are read once per process, so the private home is made once too.
const QTemporaryDir& privateHome() {
    static QTemporaryDir home = [] {
        QTemporaryDir dir;
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8());
        QDir().mkpath(dir.path() + "/tmp");
        return dir;
    }();
    return home;
}

void captureLine(const QString& line) {
    ShareFixture::loggedLines().append(line);
}

// Removes only the files directly inside; subfolders stay, and a folder that does not exist yet is
// left alone.
void emptyFolder(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}
} // namespace

void ShareFixture::SetUp() {
    // This must come first: it points HOME and the XDG variables at the private folder before the
    // folders below are looked up and emptied.
    ASSERT_TRUE(privateHome().isValid());
    for (const QString& folder :
         {Paths::videosDirectory(), Paths::picturesDirectory(), Paths::documentsDirectory()})
        emptyFolder(folder);
    QFile::remove(Paths::temporaryDirectory() + "instagram.ig");
    UserDefaults::removeKey(RatingPrompt::counterKey);
    loggedLines().clear();
    Log::setSink(captureLine);
    // The lambda holds this fixture object, which lasts for one test only, so TearDown has to
    // replace it.
    ShareViewController::canOpenURL = [this](const QString& url, const std::function<void(bool)>& answer) {
        answer(installed.contains(url));
    };
}

void ShareFixture::TearDown() {
    ShareViewController::canOpenURL = SchemeHandlers::canOpenURL;
    Log::setSink(nullptr);
}

QStringList& ShareFixture::loggedLines() {
    static QStringList lines;
    return lines;
}

// The condition is called repeatedly, and once more after the loop, so it must bear being
// repeated; one that comes true just at the deadline still counts.
bool ShareFixture::waitFor(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

QStringList ShareFixture::filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

void ShareFixture::keepShot(const QImage& shot, const QString& name) {
    const QString dir = qEnvironmentVariable("WISHREEL_SHOTS_DIR");
    // Does nothing unless WISHREEL_SHOTS_DIR is set.
    if (!dir.isEmpty() && QDir().mkpath(dir)) shot.save(dir + "/" + name);
}

QImage ShareFixture::samplePicture() {
    QImage image(240, 240, QImage::Format_RGBA8888);
    image.fill(QColor(240, 180, 40));
    QPainter p(&image);
    p.setBrush(QColor(84, 37, 222));
    p.drawEllipse(QRectF(40, 40, 160, 160));
    return image;
}

Url ShareFixture::sampleMovie() {
    // Encoded on first use and shared by later tests in the process, so tests must not change or
    // delete it.
    static const Url movie = [] {
        fixtures::MovieSpec spec;
        spec.frames = 10;
        spec.width = 240;
        spec.height = 240;
        spec.frameDuration = MediaTime(1, 10);
        spec.tone = false;
        spec.picture = [](int n) {
            QImage frame = samplePicture();
            // The white bar grows with the frame number, from 24 pixels at n = 0 to the full 240
            // at n = 9, so no two frames are alike. The temporary painter ends with this
            // statement, before the frame is returned.
            QPainter(&frame).fillRect(QRect(0, 200, 24 * (n + 1), 40), Qt::white);
            return frame;
        };
        return fixtures::makeMovie(privateHome().path() + "/sample.mp4", spec);
    }();
    return movie;
}

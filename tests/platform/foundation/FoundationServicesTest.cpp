/*
 * Checks the small services that the rest of the program builds on: stored settings, file URLs,
 * standard folders, unique identifiers and the log's sink. The tests do not depend on each other,
 * but the settings path and the sink are shared by the whole process.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UserDefaults, TellsAbsentFromZero) {
    QTemporaryDir dir;
    // Must come before the first access, since QSettings applies a new path only to objects
    // created later. It keeps the test away from the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    EXPECT_FALSE(UserDefaults::integerForKey("APP_OPENED_COUNT").has_value());
    UserDefaults::setInteger("APP_OPENED_COUNT", 0);
    // An absent value does not equal 0, so this also proves that the stored zero counts as
    // present.
    EXPECT_EQ(UserDefaults::integerForKey("APP_OPENED_COUNT"), 0);
    UserDefaults::setInteger("APP_OPENED_COUNT", 3);
    EXPECT_EQ(UserDefaults::integerForKey("APP_OPENED_COUNT"), 3);
    UserDefaults::removeKey("APP_OPENED_COUNT");
    EXPECT_FALSE(UserDefaults::integerForKey("APP_OPENED_COUNT").has_value());
    // A value that is not a whole number (a hand-edited file) reads as absent.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "wishreel", "wishreel")
        .setValue("APP_OPENED_COUNT", "three");
    // The temporary QSettings above is destroyed at the end of its statement, which writes the
    // value out before this read.
    EXPECT_FALSE(UserDefaults::integerForKey("APP_OPENED_COUNT").has_value());
}

TEST(Url, PathPieces) {
    Url u = Url::fileURLWithPath("/tmp/wishreel").appendingPathComponent("CreateVideoFromImages.mp4");
    EXPECT_EQ(u.path(), "/tmp/wishreel/CreateVideoFromImages.mp4");
    EXPECT_EQ(u.lastPathComponent(), "CreateVideoFromImages.mp4");
    EXPECT_EQ(u.pathExtension(), "mp4");
    // The slash that ends the folder is not doubled when a component is added.
    EXPECT_EQ(Url::fileURLWithPath("/a/").appendingPathComponent("b").path(), "/a/b");
    EXPECT_TRUE(Url().isEmpty());
    EXPECT_FALSE(Url().fileExists());
}

TEST(Paths, FoldersExistAndEndWithSlash) {
    for (const QString& dir :
         {Paths::temporaryDirectory(), Paths::documentsDirectory(), Paths::homeDirectory()}) {
        // With the slash in place a file name can be appended directly.
        EXPECT_TRUE(dir.endsWith('/')) << dir.toStdString();
        EXPECT_TRUE(QDir(dir).exists()) << dir.toStdString();
    }
    EXPECT_TRUE(Paths::documentsDirectory().endsWith("/wishreel/Documents/"));
}

TEST(Uuid, FreshUpperCaseStrings) {
    QString a = Uuid::string(), b = Uuid::string();
    EXPECT_NE(a, b);
    // Upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12. The anchors also rule out the
    // braces that QUuid::toString() adds by default.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(a)
                    .hasMatch());
}

namespace {
// At namespace scope because capture() is a plain function and can hold no state of its own.
QStringList captured;
void capture(const QString& s) {
    captured << s;
}
} // namespace

TEST(Log, SinkReceivesEachLine) {
    Log::setSink(capture);
    Log::line("Restricted");
    // Removed before the check, so lines logged later do not reach the list.
    Log::setSink(nullptr);
    // Comparing the whole list checks the number of lines as well as the text.
    EXPECT_EQ(captured, QStringList{"Restricted"});
}

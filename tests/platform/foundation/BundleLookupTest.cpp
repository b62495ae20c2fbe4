// The bundle is found from the binary's folder wherever the build or the
// install put both, and the build-time folder serves only when none is near.
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Makes `folder` (relative to root) a bundle: the lookup recognises one by its fonts.
void makeBundle(const QDir& root, const QString& folder) {
    ASSERT_TRUE(root.mkpath(folder + "/fonts"));
}
} // namespace

TEST(BundleLookup, FindsTheBundleOfEachLayoutFromTheBinarysFolder) {
    struct Case {
        const char* layout;
        QStringList bundles;   // folders holding a bundle
        QStringList plainDirs; // folders that exist but are no bundle
        QString binaryFolder;
        QString expected; // relative to the root; empty: the build-time folder
    } cases[] = {
        {"installed", {"share/wishreel"}, {}, "bin", "share/wishreel"},
        {"beside the binary", {"bin/resources"}, {}, "bin", "bin/resources"},
        {"one level up", {"resources"}, {}, "bin", "resources"},
        {"moved build tree", {"resources"}, {}, "src/cli", "resources"},
        {"beside wins over installed", {"bin/resources", "share/wishreel"}, {}, "bin", "bin/resources"},
        {"installed wins over one level up", {"share/wishreel", "resources"}, {}, "bin", "share/wishreel"},
        {"a folder without the bundle's fonts is skipped",
         {"share/wishreel"},
         {"bin/resources"},
         "bin",
         "share/wishreel"},
        {"nothing near: the build-time folder", {}, {"bin/resources"}, "bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QDir root(tmp.path());
        for (const QString& bundle : c.bundles)
            makeBundle(root, bundle);
        for (const QString& plain : c.plainDirs)
            ASSERT_TRUE(root.mkpath(plain));
        ASSERT_TRUE(root.mkpath(c.binaryFolder));
        const QString buildTime = "/nonexistent/build/resources";
        const QString found = Bundle::findResourcesDirectory(root.filePath(c.binaryFolder), buildTime);
        EXPECT_EQ(found, c.expected.isEmpty() ? buildTime : QDir::cleanPath(root.filePath(c.expected)));
    }
}

TEST(BundleLookup, WithoutABinaryFolderOnlyTheBuildTimeFolderIsLeft) {
    EXPECT_EQ(Bundle::findResourcesDirectory(QString(), "/build/resources"), "/build/resources");
}

#pragma once
// Every share test runs with its own home, settings, documents and temporary
// folders, so saves land in a private Videos and Pictures folder, and on a
// desktop whose installed applications are the test's `installed` list.
#include "platform/foundation/Url.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class ViewController;

class ShareFixture : public ::testing::Test {
  public:
    // Lines written to the debug console since the test began.
    static QStringList& loggedLines();
    // Runs the event loop until `done` holds or `seconds` pass; returns `done()`.
    static bool waitFor(const std::function<bool()>& done, double seconds = 5);
    // Lets slide and fade animations end: a screen must outlive the animations of what it presented.
    static void settleAnimations() {
        waitFor([] { return false; }, 0.6);
    }
    static QStringList filesIn(const QString& folder);
    // A short silent movie (1 s, 10 frames per second) of coloured squares, made once per run.
    static Url sampleMovie();
    static QImage samplePicture();
    // Keeps a screenshot in $WISHREEL_SHOTS_DIR when that is set.
    static void keepShot(const QImage& shot, const QString& name);

  protected:
    void SetUp() override;
    void TearDown() override;

    QStringList installed; // scheme URLs the desktop answers for
};

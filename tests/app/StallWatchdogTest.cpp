// The watchdog the walk-through tests use: it must see a stall, book it to the
// phase it happened in, and not invent one while the event loop runs freely.
#include "StallWatchdog.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

TEST(StallWatchdog, BooksABlockedEventLoopToItsPhase) {
    StallWatchdog watchdog;
    watchdog.setPhase("idle");
    QTest::qWait(50);
    watchdog.setPhase("blocked");
    QThread::msleep(80); // the GUI thread does nothing else meanwhile
    watchdog.setPhase("after");
    QTest::qWait(30);

    // The sleep is a floor: the tick after it came at least 80 ms after the one before.
    EXPECT_GE(watchdog.longestStall(), 80 - StallWatchdog::tickMs);
    EXPECT_EQ(watchdog.longestStallPhase(), "blocked");
    EXPECT_GE(watchdog.longestByPhase().at("blocked"), 80 - StallWatchdog::tickMs);
    EXPECT_LT(watchdog.longestByPhase().at("idle"), watchdog.longestByPhase().at("blocked"));
    EXPECT_TRUE(watchdog.summary().contains("blocked"));
}

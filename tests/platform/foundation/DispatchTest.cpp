/*
 * Checks the order, the thread and the delay with which dispatched blocks run. The tests wait with
 * qWaitFor, which keeps the event loop turning so that blocks meant for the main thread can run
 * meanwhile. The blocks refer to locals of the test, so each test waits for them before it ends.
 */
#include "platform/foundation/Dispatch.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

TEST(Dispatch, GroupNotifiesOnMainAfterEveryTaskLeft) {
    dispatch::Group group;
    std::atomic<int> finished{0};
    bool notifiedOnMain = false;
    int seenAtNotify = -1;
    for (int i = 0; i < 8; ++i) {
        // Entered before the task is handed out; entering inside the task could let the group look
        // empty too early.
        group.enter();
        dispatch::global(dispatch::Qos::Default, [&, i] {
            QThread::msleep(5 * (8 - i)); // the later tasks finish first
            ++finished;
            group.leave();
        });
    }
    bool done = false;
    group.notify([&] {
        notifiedOnMain = dispatch::isMainThread();
        seenAtNotify = finished.load();
        // Set last, as the wait below ends on it.
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_TRUE(notifiedOnMain);
    EXPECT_EQ(seenAtNotify, 8);
}

TEST(Dispatch, EmptyGroupNotifiesAtOnceAndMainKeepsOrder) {
    dispatch::Group group;
    std::vector<int> order;
    // Nothing has entered the group, so its block must run without any leave(), and before the
    // block queued next.
    group.notify([&] { order.push_back(1); });
    dispatch::main([&] { order.push_back(2); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Dispatch, AfterWaitsOnMain) {
    QElapsedTimer t;
    t.start();
    qint64 firedAt = -1;
    dispatch::after(0.2, [&] { firedAt = t.elapsed(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedAt >= 0; }));
    // Ten milliseconds of slack for a timer that fires a little early. There is no upper limit, as
    // a busy machine may be late.
    EXPECT_GE(firedAt, 190);
}

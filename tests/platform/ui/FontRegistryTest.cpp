// Fonts are registered off the GUI thread: the GUI thread asks and is answered
// through its event loop; other threads wait for the file they need.
#include "platform/ui/Fonts.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>
#include <vector>

// These faces are asked for nowhere else in this suite, so they are not registered yet.
TEST(FontRegistry, TheGuiThreadIsAnsweredLaterWithTheFontAnotherThreadRegistered) {
    QObject context;
    std::optional<QFont> answer;
    QThread* answeredOn = nullptr;
    Fonts::withFont("Yellowtail", 22, &context, [&](const QFont& font) {
        answer = font;
        answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(answer.has_value()) << "the GUI thread registered the font itself";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(answer->family().startsWith("Yellowtail")) << answer->family().toStdString();
    EXPECT_EQ(QFontInfo(*answer).family().section(" [", 0, 0), answer->family()) << "the bundled face itself";
    EXPECT_EQ(answer->pointSizeF(), 22);

    // Once registered, the answer comes at once.
    bool atOnce = false;
    Fonts::withFont("Yellowtail", 10, &context, [&](const QFont&) { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST(FontRegistry, NoAnswerForAGoneContextOrAnUnknownName) {
    bool answered = false;
    auto context = std::make_unique<QObject>();
    Fonts::withFont("Sacramento-Regular", 20, context.get(), [&](const QFont&) { answered = true; });
    Fonts::withFont("NoSuchFont-Regular", 20, context.get(), [&](const QFont&) { answered = true; });
    context.reset();
    // Waits for the registration; its answer is then queued on this thread.
    ASSERT_TRUE(Fonts::fontWithName("Sacramento-Regular", 20).has_value());
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

// Threads asking for every face while the background registration runs each get
// the face's own family, none an empty one from a file still being registered.
TEST(FontRegistry, ThreadsAskingAtOnceAllGetTheRegisteredFamily) {
    Fonts::registerAllInBackground();
    constexpr int threadCount = 4;
    std::vector<std::map<std::string, QString>> families(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&families, t] {
            // Each thread walks the table from a different place.
            for (size_t i = 0; i < Fonts::aliases.size(); ++i) {
                const Fonts::FontAlias& alias = Fonts::aliases[(i + size_t(t) * 17) % Fonts::aliases.size()];
                const QString name = QString::fromLatin1(alias.name.data(), qsizetype(alias.name.size()));
                families[size_t(t)][std::string(alias.name)] =
                    Fonts::fontWithName(name, 12).value_or(QFont()).family();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const Fonts::FontAlias& alias : Fonts::aliases) {
        const QString family = families[0][std::string(alias.name)];
        SCOPED_TRACE(std::string(alias.name));
        EXPECT_TRUE(
            family.startsWith(QString::fromLatin1(alias.family.data(), qsizetype(alias.family.size()))))
            << family.toStdString();
        for (int t = 1; t < threadCount; ++t)
            EXPECT_EQ(families[size_t(t)][std::string(alias.name)], family);
    }
}

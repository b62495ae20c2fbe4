#include "PlayerTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

Fixtures& Fixtures::shared() {
    static Fixtures* fixtures = [] {
        auto* made = new Fixtures;
        EXPECT_TRUE(writeFixtureMovie(made->redGreen, {Qt::red, Qt::green}));
        EXPECT_TRUE(writeFixtureMovie(made->blueYellow, {Qt::blue, Qt::yellow}));
        QFile notes(made->notAMovie);
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("shopping list: candles, cake, balloons\n");
        return made;
    }();
    return *fixtures;
}

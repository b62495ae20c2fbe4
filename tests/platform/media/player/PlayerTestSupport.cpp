#include "PlayerTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

Fixtures::Fixtures() {
    fixtures::makeMovie(redGreen, fixtures::frameCountingMovie({Qt::red, Qt::green}));
    fixtures::makeMovie(blueYellow, fixtures::frameCountingMovie({Qt::blue, Qt::yellow}));
    QFile notes(notAMovie);
    EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list: candles, cake, balloons\n");
}

// Made on first use and removed with its folder when the tests end.
Fixtures& Fixtures::shared() {
    static Fixtures fixtures;
    return fixtures;
}

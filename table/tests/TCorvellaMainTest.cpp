#include "table/TCorvellaMain.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

TEST(TCorvellaMain, OpensAsTheNamedFixedSizeTableWindow)
{
    TCorvellaMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.objectName(), QStringLiteral("TCorvellaMain"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("ラモンティカ ")));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.width(), TCorvellaMain::ClientWidth);
}

#include "launcher/TForm1.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(TForm1, TheLauncherWindowShowsItsSplashAndProgress)
{
    TForm1 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ラモンティカ 起動中"));
    EXPECT_EQ(window.size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 100);
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("アップデートを行っています..."));
}

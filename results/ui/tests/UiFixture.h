#pragma once

// A temporary installation folder and a fresh game of the test's own for each window test, with
// helpers to find, fill and click the windows' named controls.

#include "engine/engine_state.h"

#include "common/datetime.h"
#include "common/fileio.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include "tests/support/TempInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_.emplace(std::initializer_list<const char*>{"Graph", "log"}, "corvella-results-ui");
        folder_ = install_->Path();
        ResetEngineState(game);
        SetClock(DateTime{2024, 5, 6, 7, 8, 9, 0});
    }

    void TearDown() override
    {
        ResetClock();
        install_.reset();
    }

    // The game the windows are given.
    Game game;

    // The installation folder as a code page 932 path with a trailing "/".
    static std::string Base() { return BasePath(); }

    template <typename Widget>
    static Widget* Control(const QWidget& form, const char* name)
    {
        Widget* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void Click(const QWidget& form, const char* name)
    {
        auto* button = Control<QAbstractButton>(form, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    static void SetText(const QWidget& form, const char* name, const QString& text)
    {
        auto* edit = Control<QLineEdit>(form, name);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }

    static QString Text(const QWidget& form, const char* name)
    {
        auto* edit = Control<QLineEdit>(form, name);
        return edit ? edit->text() : QString();
    }

    // The texts the script recorded, in order.
    static std::vector<QString> Shown(const DialogScript& script)
    {
        std::vector<QString> texts;
        for (const DialogScript::Message& message : script.Messages())
            texts.push_back(message.text);
        return texts;
    }

    // Shows a window and lets its first paint run.
    static void ShowAndPaint(QWidget& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.repaint();
    }

private:
    std::optional<TempInstallation> install_;
    std::filesystem::path folder_;
};

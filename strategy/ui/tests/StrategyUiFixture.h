#pragma once

// A temporary installation folder and a fresh engine state for each strategy window test, and
// a driver for the modal dialogs that the windows open.

#include "engine/engine_state.h"

#include "common/fileio.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "tests/support/TempInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

// Acts on the modal dialogs that become active while it lives: each time the active modal
// window changes to another one (a dialog opens, or a nested one closes and its opener is
// active again), the next step runs on it. A dialog beyond the steps is closed and counted.
class ModalSteps
{
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalSteps(std::vector<Step> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalSteps() { timer_.stop(); }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    size_t Done() const { return next_; }
    int Unexpected() const { return unexpected_; }

private:
    void Poll()
    {
        QWidget* active = QApplication::activeModalWidget();
        if (active == nullptr || active == seen_.data()) {
            if (active == nullptr)
                seen_ = nullptr;
            return;
        }
        seen_ = active;
        if (next_ >= steps_.size()) {
            ++unexpected_;
            QTimer::singleShot(0, active, [active] { active->close(); });
            return;
        }
        Step step = steps_[next_++];
        QPointer<QWidget> target = active;
        // Run outside this timer's slot: a step that opens a nested modal loop must let the
        // timer fire inside it.
        QTimer::singleShot(0, [step, target] {
            if (target)
                step(target);
        });
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int unexpected_ = 0;
    QPointer<QWidget> seen_;
    QTimer timer_;
};

class StrategyUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_.emplace(std::initializer_list<const char*>{"strategy"}, "corvella-strategy-ui");
        folder_ = install_->Path();
        ResetEngineState(game);
    }

    void TearDown() override { install_.reset(); }

    // The game a test's runs play.
    Game game;

    static std::string Base() { return BasePath(); }
    static std::string ChartPath(const std::string& name)
    {
        return BasePath() + "strategy/" + name + "_strategy.txt";
    }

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
        // A radio button takes clicks on its mark and its text only.
        const QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(6, button->height() / 2)
                                                              : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    // A step that clicks a button of the dialog.
    static ModalSteps::Step Press(const char* name)
    {
        return [name](QWidget* dialog) { Click(*dialog, name); };
    }

    // A step that presses Escape in the dialog.
    static ModalSteps::Step Escape()
    {
        return [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
    }

    // The texts the script recorded, with "\r\n" as the message boxes show it ("\n").
    static std::vector<QString> Shown(const DialogScript& script)
    {
        std::vector<QString> texts;
        for (const DialogScript::Message& message : script.Messages())
            texts.push_back(message.text);
        return texts;
    }

    static void ShowAndPaint(QWidget& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

private:
    std::optional<TempInstallation> install_;
    std::filesystem::path folder_;
};

#pragma once

// A temporary installation folder (betpattern/, Graph/) and a fresh game for each
// editor test, with helpers to find, fill and click the editor's named controls and to
// answer the card dialog while it runs modally.

#include "betsystem/ui/TCardSettingDlg.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/pattern_editor_file.h"

#include "engine/engine_state.h"

#include "common/datetime.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/inifile.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "tests/support/TempInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_.emplace(std::initializer_list<const char*>{"betpattern", "Graph"},
                         "corvella-betsystem-ui");
        folder_ = install_->Path();
        ResetEngineState(game);
        SetClock(DateTime{2024, 5, 6, 7, 8, 9, 0});
    }

    void TearDown() override
    {
        ResetClock();
        install_.reset();
    }

    // The game the tests stake and run on.
    Game game;

    static std::string Base() { return BasePath(); }
    static std::string S(const char* utf8) { return Utf8ToShiftJis(utf8); }

    template <typename Widget>
    static Widget* Control(const QWidget& form, const QString& name)
    {
        Widget* widget = form.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    static void Click(const QWidget& form, const QString& name)
    {
        auto* button = Control<QAbstractButton>(form, name);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    static void SetText(const QWidget& form, const QString& name, const QString& text)
    {
        auto* edit = Control<QLineEdit>(form, name);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }

    // The texts the script recorded, in order, as UTF-8.
    static std::vector<std::string> Shown(const DialogScript& script)
    {
        std::vector<std::string> texts;
        for (const DialogScript::Message& message : script.Messages())
            texts.push_back(message.text.toStdString());
        return texts;
    }

    // Answers the next card dialog: fills its eight fields (stake, four win, three loss) and
    // presses OK, or closes it with Esc when `escape`.
    static void AnswerCardDialog(std::array<const char*, 8> fields, bool escape = false)
    {
        QTimer::singleShot(0, [fields, escape] {
            auto* dialog = qobject_cast<TCardSettingDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const QString names[] = {"BetsSetting",      "WinNextSetting1", "WinNextSetting2",
                                     "WinNextSetting3",  "WinNextSetting4", "LoseNextSetting1",
                                     "LoseNextSetting2", "LoseNextSetting3"};
            for (int i = 0; i < 8; ++i)
                dialog->findChild<QLineEdit*>(names[i])->setText(QString::fromUtf8(fields[i]));
            if (escape) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* ok = dialog->findChild<QAbstractButton*>("BtnOK");
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        });
    }

    // betpattern/<name>_syspattern.txt (name in UTF-8) as written by a test, CR LF lines.
    static std::string WriteSaved(const char* name, const std::vector<const char*>& lines)
    {
        std::string text;
        for (const char* line : lines)
            text += Utf8ToShiftJis(line) + "\r\n";
        const std::string path = SavedPatternPath(Utf8ToShiftJis(name));
        WriteWholeFile(path, text);
        return path;
    }

private:
    std::optional<TempInstallation> install_;
    std::filesystem::path folder_;
};

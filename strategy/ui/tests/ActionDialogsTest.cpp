// The action-choice dialogs and the counting-system dialog driven offscreen.

#include "StrategyUiFixture.h"

#include "strategy/ui/TActionNGSelectForm.h"
#include "strategy/ui/TActionSelectCntForm.h"
#include "strategy/ui/TActionSelectForm.h"
#include "strategy/ui/TSetCntCategoryForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using ActionDialogs = StrategyUiTest;

QString PanelText(const QWidget& form, const char* name)
{
    auto* panel = form.findChild<QLabel*>(QString::fromLatin1(name));
    return panel ? panel->text() : QStringLiteral("<none>");
}

// -1 stands for a missing panel, but Qt also reports it for a font sized in pixels, so a panel
// font has to be set in points to pass.
int PanelPoints(const QWidget& form, const char* name)
{
    auto* panel = form.findChild<QLabel*>(QString::fromLatin1(name));
    return panel ? panel->font().pointSize() : -1;
}

} // namespace

// Stand and hit answer at once, while double, split and surrender need a second dialog for the
// fallback; the two letters are joined as in "D/H". Each case lists the button presses in the
// order the dialogs appear.
TEST_F(ActionDialogs, ActionAndFallbackAnswers)
{
    const struct
    {
        std::vector<ModalSteps::Step> steps;
        std::string answer;
    } cases[] = {
        {{Press("StandBtn")}, "S"},
        {{Press("HitBtn")}, "H"},
        {{Press("DoubleBtn"), Press("HitBtn")}, "D/H"},
        {{Press("SplitBtn"), Press("StandBtn")}, "P/S"},
        {{Press("SurrenderBtn"), Press("StandBtn")}, "R/S"},
        // Closed by its border or by Escape: no answer.
        {{[](QWidget* dialog) { dialog->close(); }}, ""},
        {{Escape()}, ""},
        // The fallback question closed without an answer never gives "D/": the action
        // dialog stays open to choose again.
        {{Press("DoubleBtn"), Escape(), Press("SurrenderBtn"), Press("HitBtn")}, "R/H"},
        {{Press("SplitBtn"), [](QWidget* dialog) { dialog->close(); }, Escape()}, ""},
    };
    for (const auto& c : cases) {
        // Compared with Done() below, so a case also fails when a dialog it expects never opens.
        // In the case ending in "R/H" four steps must run: double, Escape in the fallback dialog,
        // surrender in the action dialog still open, then hit.
        const size_t count = c.steps.size();
        // The steps have to be set up before Choose, which blocks until the dialog has closed.
        ModalSteps steps(c.steps);
        EXPECT_EQ(TActionSelectForm::Choose(nullptr), c.answer);
        EXPECT_EQ(steps.Done(), count);
        EXPECT_EQ(steps.Unexpected(), 0);
    }
}

// Checks the fixed texts, sizes and border buttons on dialogs that are built but never shown, so
// no scripted steps are needed.
TEST_F(ActionDialogs, CaptionsAndBorders)
{
    TActionSelectForm action;
    EXPECT_EQ(action.windowTitle(), QStringLiteral("アクション選択"));
    EXPECT_EQ(action.size(), QSize(315, 160));
    // The action dialog can be closed from its border, unlike the fallback dialog checked further
    // down.
    EXPECT_TRUE(action.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Control<QGroupBox>(action, "ActionGroup")->title(), QStringLiteral("アクション"));
    const struct
    {
        const char* name;
        QString caption;
    } buttons[] = {{"StandBtn", QStringLiteral("S⇒スタンド")},
                   {"HitBtn", QStringLiteral("H⇒ヒット")},
                   {"DoubleBtn", QStringLiteral("D⇒ダブルダウン")},
                   {"SplitBtn", QStringLiteral("P⇒スプリット")},
                   {"SurrenderBtn", QStringLiteral("R⇒サレンダー")}};
    for (const auto& b : buttons)
        EXPECT_EQ(Control<QAbstractButton>(action, b.name)->text(), b.caption);

    // The group caption depends on the wanted letter: D and P name a short balance as well as the
    // fourth card onwards, R only the latter.
    const struct
    {
        const char* wanted;
        QString caption;
    } fallbacks[] = {
        {"D", QStringLiteral(
                  "残高不足や4枚目以降でダブルダウンが行えない時のアクションを選択してください")},
        {"P", QStringLiteral(
                  "残高不足や4枚目以降でスプリットが行えない時のアクションを選択してください")},
        {"R", QStringLiteral("4枚目以降でサレンダーが行えない時のアクションを選択してください")},
    };
    for (const auto& f : fallbacks) {
        TActionNGSelectForm fallback(f.wanted);
        EXPECT_EQ(fallback.windowTitle(), QStringLiteral("アクション選択が行えない場合"));
        EXPECT_EQ(fallback.size(), QSize(415, 130));
        EXPECT_FALSE(fallback.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(Control<QGroupBox>(fallback, "NGGroup")->title(), f.caption);
    }

    // Empty cell text is valid input: the threshold starts at zero, shown as "±0", and both panels
    // show the prompt to click.
    TActionSelectCntForm count("");
    EXPECT_EQ(count.windowTitle(), QStringLiteral("カウント別アクション選択"));
    EXPECT_EQ(count.size(), QSize(380, 380));
    EXPECT_EQ(Control<QGroupBox>(count, "CountGroup")->title(),
              QStringLiteral("基準カウントの指定"));
    EXPECT_EQ(Control<QGroupBox>(count, "UnderGroup")->title(), QStringLiteral("基準値未満の場合"));
    EXPECT_EQ(Control<QGroupBox>(count, "OverGroup")->title(), QStringLiteral("基準値以上の場合"));
    EXPECT_EQ(PanelText(count, "CountPanel"), QStringLiteral("±0"));
    EXPECT_EQ(PanelPoints(count, "CountPanel"), 50);
    EXPECT_EQ(PanelText(count, "UnderPanel"), QStringLiteral("クリック"));
    EXPECT_EQ(PanelPoints(count, "UnderPanel"), 9);
    EXPECT_EQ(PanelText(count, "OverPanel"), QStringLiteral("クリック"));
}

// A count cell reads "below,threshold,above". "D/H,-2,S" therefore puts D/H in the lower panel, -2
// in the middle and S in the upper one. Text without commas fills only the lower panel, and an
// unreadable threshold such as x becomes zero while both actions are kept.
TEST_F(ActionDialogs, CountDialogPresets)
{
    const struct
    {
        const char* current;
        QString threshold, below, above;
    } presets[] = {
        {"H,3,S", QStringLiteral("+3"), QStringLiteral("H"), QStringLiteral("S")},
        {"D/H,-2,S", QStringLiteral("-2"), QStringLiteral("D/H"), QStringLiteral("S")},
        {"D/H", QStringLiteral("±0"), QStringLiteral("D/H"), QStringLiteral("クリック")},
        {"H,x,S", QStringLiteral("±0"), QStringLiteral("H"), QStringLiteral("S")},
        {"", QStringLiteral("±0"), QStringLiteral("クリック"), QStringLiteral("クリック")},
    };
    for (const auto& p : presets) {
        TActionSelectCntForm form(p.current);
        EXPECT_EQ(PanelText(form, "CountPanel"), p.threshold) << p.current;
        EXPECT_EQ(PanelText(form, "UnderPanel"), p.below) << p.current;
        EXPECT_EQ(PanelText(form, "OverPanel"), p.above) << p.current;
        // The length tells an action from the prompt: "H" and "D/H" have at most three characters
        // and are drawn at 30 points, while the prompt has four and is drawn at 9.
        EXPECT_EQ(PanelPoints(form, "UnderPanel"), p.below.size() < 4 ? 30 : 9) << p.current;
    }
}

// All clicks go to one form, so every row continues from the value before it and the order of the
// rows matters. The run crosses zero in both directions: 0, -1, 0, 1, 2, 1, 0, -1, -2. Zero
// carries ± and positive values a plus sign.
TEST_F(ActionDialogs, ThresholdSteps)
{
    TActionSelectCntForm form("");
    const struct
    {
        const char* button;
        QString shown;
    } steps[] = {{"DownBtn", QStringLiteral("-1")}, {"UpBtn", QStringLiteral("±0")},
                 {"UpBtn", QStringLiteral("+1")},   {"UpBtn", QStringLiteral("+2")},
                 {"DownBtn", QStringLiteral("+1")}, {"DownBtn", QStringLiteral("±0")},
                 {"DownBtn", QStringLiteral("-1")}, {"DownBtn", QStringLiteral("-2")}};
    for (const auto& s : steps) {
        Click(form, s.button);
        EXPECT_EQ(PanelText(form, "CountPanel"), s.shown);
    }
}

// Runs the count dialog through Choose. A click on a panel opens the action dialog on top, so the
// steps alternate between the two dialogs, and the final step has to close the count dialog or
// Choose would not return.
TEST_F(ActionDialogs, CountDialogAnswersAndRefusals)
{
    const QString missing = QStringLiteral("未入力項目があります");
    const QString same = QStringLiteral("選択アクションがカウント値に影響しません\n"
                                        "「カウントストラテジーを作成する」のチェックボタンを外"
                                        "して設定してください");
    // The panels are labels: a click on them goes through a step of its own.
    const auto clickPanel = [](const char* name) {
        // The name is captured by value because the step runs after clickPanel has returned.
        return [name](QWidget* dialog) {
            auto* panel = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(panel, nullptr);
            QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
        };
    };
    // Threshold -2, H below and S at or above.
    const auto down = [](QWidget* dialog) {
        // The threshold is lowered before the panel is clicked, since that click opens the action
        // dialog which the next step answers.
        Click(*dialog, "DownBtn");
        Click(*dialog, "DownBtn");
        auto* panel = dialog->findChild<QLabel*>(QStringLiteral("UnderPanel"));
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    };
    {
        // Two clicks down take the threshold from 0 to -2, hit fills the lower panel and stand the
        // upper one, which gives "H,-2,S".
        ModalSteps steps(
            {down, Press("HitBtn"), clickPanel("OverPanel"), Press("StandBtn"), Press("SetBtn")});
        EXPECT_EQ(TActionSelectCntForm::Choose(nullptr, ""), "H,-2,S");
        EXPECT_EQ(steps.Unexpected(), 0);
    }
    // A preset cell changed in one panel; the threshold comes with the preset.
    {
        // Double needs its fallback, so one panel click is followed by two presses; only the third
        // part of the text changes, from S to D/S.
        ModalSteps steps(
            {clickPanel("OverPanel"), Press("DoubleBtn"), Press("StandBtn"), Press("SetBtn")});
        EXPECT_EQ(TActionSelectCntForm::Choose(nullptr, "H,3,S"), "H,3,D/S");
    }
    // Closing the action dialog leaves the panel as it was.
    {
        // Escape here closes only the action dialog; the count dialog is still open for the set
        // button, which then answers with the unchanged preset.
        ModalSteps steps({clickPanel("UnderPanel"), Escape(), Press("SetBtn")});
        EXPECT_EQ(TActionSelectCntForm::Choose(nullptr, "H,3,S"), "H,3,S");
    }
    // A panel still showing the prompt, then the same action in both, whatever the threshold.
    {
        DialogScript script;
        // The preset "H" fills only the lower panel, so the first press of the set button is
        // refused. Two clicks up then make the threshold 2, and the hit that follows puts H in the
        // upper panel as well.
        ModalSteps steps({[](QWidget* dialog) {
                              Click(*dialog, "SetBtn");
                              Click(*dialog, "UpBtn");
                              Click(*dialog, "UpBtn");
                              auto* panel = dialog->findChild<QLabel*>(QStringLiteral("OverPanel"));
                              QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
                          },
                          Press("HitBtn"),
                          [](QWidget* dialog) {
                              // H below and H above is refused even with threshold 2, and the
                              // dialog stays open, so it has to be cancelled.
                              Click(*dialog, "SetBtn");
                              Click(*dialog, "CancelBtn");
                          }});
        // Cancel drops the edits made so far: the passed text "H" comes back, not "H,2,H".
        EXPECT_EQ(TActionSelectCntForm::Choose(nullptr, "H"), "H");
        // The order of the messages shows which refusal came from which press.
        EXPECT_EQ(Shown(script), (std::vector<QString>{missing, same}));
    }
    // Cancel and Escape return the text passed in.
    for (const ModalSteps::Step& step : {Press("CancelBtn"), Escape()}) {
        ModalSteps steps({step});
        EXPECT_EQ(TActionSelectCntForm::Choose(nullptr, "P/H,1,S"), "P/H,1,S");
    }
}

// Checks the dialog's texts first, then what Choose returns for presets, changed choices and
// closing without the set button.
TEST_F(ActionDialogs, CountingSystemDialog)
{
    TSetCntCategoryForm form("");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("カウント種別設定"));
    EXPECT_EQ(form.size(), QSize(580, 250));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Control<QRadioButton>(form, "HiloRadio")->text(), QStringLiteral("Hi.Lo"));
    EXPECT_EQ(Control<QRadioButton>(form, "KoRadio")->text(), QStringLiteral("Ko"));
    EXPECT_EQ(Control<QRadioButton>(form, "HiOptRadio")->text(), QStringLiteral("Hi-Opt I"));
    EXPECT_TRUE(Control<QRadioButton>(form, "HiloRadio")->isChecked());
    EXPECT_EQ(Control<QLabel>(form, "NoteLabel")->text(),
              QStringLiteral("※上記はすべてトゥルーカウント値になります　トゥルーカウント=ランニン"
                             "グカウント ÷ 残りのデック数"));
    EXPECT_EQ(Control<QLabel>(form, "HiOptLabel2")->text(),
              QStringLiteral("※エースサイドIndex　デック1/4でAなしの場合+1 1/4でA2枚出た場合は-1"));

    // Makes a step that picks a system and confirms it within the same dialog; the radio name is
    // captured by value because the step runs later.
    const auto check = [](const char* radio) {
        return [radio](QWidget* dialog) {
            Click(*dialog, radio);
            Click(*dialog, "SetBtn");
        };
    };
    // The first four cases confirm the preset untouched, so they show how it is read: "" and the
    // unknown "Nomal" both answer "Hilo". The next three move away from the preset, which shows
    // that the answer follows the checked button.
    const struct
    {
        const char* preset;
        ModalSteps::Step step;
        std::string answer;
    } cases[] = {
        {"", Press("SetBtn"), "Hilo"},
        {"Ko", Press("SetBtn"), "Ko"},
        {"HiOpt", Press("SetBtn"), "HiOpt"},
        {"Nomal", Press("SetBtn"), "Hilo"},
        {"Hilo", check("KoRadio"), "Ko"},
        {"Ko", check("HiOptRadio"), "HiOpt"},
        {"HiOpt", check("HiloRadio"), "Hilo"},
        // Closed anyway: no answer, never an empty category saved.
        {"Ko", Escape(), ""},
        {"Ko", [](QWidget* dialog) { dialog->close(); }, ""},
    };
    for (const auto& c : cases) {
        ModalSteps steps({c.step});
        // The preset is printed on failure, since the cases share this one line.
        EXPECT_EQ(TSetCntCategoryForm::Choose(nullptr, c.preset), c.answer) << c.preset;
    }
}

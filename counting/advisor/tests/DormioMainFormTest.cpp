#include "counting/advisor/CountAdvisorWindow.h"
#include "counting/advisor/TDormioMainForm.h"
#include "presentation/app_state.h"

#include "engine/engine_state.h"

#include "common/ui/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Readable failures: a QString as its UTF-8 text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString Wait = QStringLiteral("様子見だよ・・・慌てない！");
const QString NoneLeftOfRank = QStringLiteral("残枚数が0のカードを選択しました");
const QString NoneLeft =
    QStringLiteral("残りのカードがありません。カウントリセットを行ってください。");
const QString ChooseLine = QStringLiteral("削除したい数値を履歴リストから選択してください");

class DormioFormTest : public ::testing::Test
{
protected:
    void SetUp() override { form_ = std::make_unique<TDormioMainForm>(); }

    TDormioMainForm& Form() { return *form_; }

    template <typename Widget>
    Widget* Control(const char* name)
    {
        Widget* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString LabelText(const char* name) { return Control<QLabel>(name)->text(); }
    QString EditText(const char* name) { return Control<QLineEdit>(name)->text(); }
    QString Cell(int column, int row)
    {
        QTableWidgetItem* item = Control<QTableWidget>("MLStringGrid1")->item(row, column);
        return item ? item->text() : QString();
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(name); }
    // The button of a rank: Button2 "A" to Button11 "T".
    QPushButton* CardButton(int rank)
    {
        return Control<QPushButton>(QStringLiteral("Button%1").arg(rank + 1).toLatin1());
    }
    void Click(QPushButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList History()
    {
        QStringList lines;
        auto* list = Control<QListWidget>("ListBox1");
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }
    // Every text the window shows, for comparing whole states.
    QStringList Texts()
    {
        QStringList texts{LabelText("Panel3"),
                          LabelText("Memo1"),
                          LabelText("Label7"),
                          EditText("Edit1"),
                          EditText("Edit2"),
                          Control<QComboBox>("ComboBox1")->currentText(),
                          Control<QComboBox>("ComboBox2")->currentText()};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 11; ++column)
                texts << Cell(column, row);
        return texts + History();
    }
    void ShowAndFocus(QWidget* focus)
    {
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->activateWindow();
        focus->setFocus();
    }

private:
    std::unique_ptr<TDormioMainForm> form_;
};

} // namespace

TEST_F(DormioFormTest, CreationShowsAFullShoeOfEightDecks)
{
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("BJドルミオ -ラモンティカVer-"));
    EXPECT_EQ(Form().size(), QSize(690, 360));
    EXPECT_TRUE(Form().windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Control<QComboBox>("ComboBox1")->count(), 9);
    EXPECT_EQ(Control<QComboBox>("ComboBox2")->currentText(),
              QStringLiteral("HiLoモード & カード選択モード"));
    EXPECT_EQ(LabelText("Panel3"), Wait);
    EXPECT_EQ(LabelText("Memo1"), QStringLiteral("0"));
    EXPECT_EQ(LabelText("Label7"), QStringLiteral("0"));
    EXPECT_EQ(EditText("Edit1"), QStringLiteral("416"));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("0"));
    EXPECT_TRUE(Control<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>("Edit2")->isReadOnly());

    const QStringList heads{"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10,T"};
    for (int column = 0; column < 11; ++column) {
        EXPECT_EQ(Cell(column, 0), heads[column]);
        if (column > 0) {
            EXPECT_EQ(Cell(column, 1), QStringLiteral("0 %"));
            EXPECT_EQ(Cell(column, 2), column == 10 ? QStringLiteral("128") : QStringLiteral("32"));
            EXPECT_EQ(CardButton(column)->text(), column == 10  ? QStringLiteral("T")
                                                  : column == 1 ? QStringLiteral("A")
                                                                : QString::number(column));
        }
    }
    EXPECT_EQ(Cell(0, 1), QStringLiteral("出現確率"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("残枚数"));
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(Button("Button1")->text(), QStringLiteral("カウントリセット"));
    EXPECT_EQ(Button("Button12")->text(), QStringLiteral("Lo (2-6)"));
    EXPECT_EQ(Button("Button13")->text(), QStringLiteral("Hi (A,T)"));
    EXPECT_EQ(Button("Button14")->text(), QStringLiteral("削除"));
}

TEST_F(DormioFormTest, EightDecksFirstCardFive)
{
    Click(CardButton(5));
    EXPECT_EQ(LabelText("Label7"), QStringLiteral("0.1253012"));
    EXPECT_EQ(LabelText("Memo1"), QStringLiteral("0"));
    EXPECT_EQ(LabelText("Panel3"), Wait);
    EXPECT_EQ(Cell(5, 2), QStringLiteral("31"));
    EXPECT_EQ(Cell(5, 1), QStringLiteral("7.47 %"));
    EXPECT_EQ(Cell(4, 1), QStringLiteral("7.71 %")); // 32 of 415
    EXPECT_EQ(Cell(10, 1), QStringLiteral("30.84 %"));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("1"));
    EXPECT_EQ(History(), QStringList{QStringLiteral("5")});

    Click(CardButton(10));
    Click(CardButton(1));
    EXPECT_EQ(History(), (QStringList{"A", "T", "5"}));
    EXPECT_EQ(Cell(10, 2), QStringLiteral("127"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("31"));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("3"));
}

TEST_F(DormioFormTest, DigitKeysEnterCardsWhereverTheFocusIs)
{
    // 1 an ace, 2 to 9 themselves, 0 a ten-value card; typed into the combo boxes and the
    // history list, which keep their own choice.
    const struct
    {
        Qt::Key key;
        int rank;
    } keys[] = {{Qt::Key_1, 1}, {Qt::Key_2, 2}, {Qt::Key_3, 3}, {Qt::Key_4, 4}, {Qt::Key_5, 5},
                {Qt::Key_6, 6}, {Qt::Key_7, 7}, {Qt::Key_8, 8}, {Qt::Key_9, 9}, {Qt::Key_0, 10}};
    for (const char* focus : {"ComboBox1", "ComboBox2", "ListBox1"}) {
        Click(Button("Button1"));
        QWidget* target = Control<QWidget>(focus);
        ShowAndFocus(target);
        QStringList expected;
        for (const auto& k : keys) {
            QTest::keyClick(target, k.key);
            EXPECT_EQ(Cell(k.rank, 2), k.rank == 10 ? QStringLiteral("127") : QStringLiteral("31"))
                << focus << " " << k.rank;
            expected.prepend(k.rank == 1    ? QStringLiteral("A")
                             : k.rank == 10 ? QStringLiteral("T")
                                            : QString::number(k.rank));
        }
        EXPECT_EQ(History(), expected) << focus;
        EXPECT_EQ(EditText("Edit2"), QStringLiteral("10"));
        EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("8"));
        EXPECT_EQ(Control<QComboBox>("ComboBox2")->currentIndex(), 0);
    }
    // The keypad's digits too.
    QTest::keyClick(Control<QWidget>("ComboBox1"), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(Cell(5, 2), QStringLiteral("30"));
}

TEST_F(DormioFormTest, HiLoOnlyModeCountsByStepsAndIgnoresCardKeys)
{
    Click(CardButton(5));
    auto* mode = Control<QComboBox>("ComboBox2");
    mode->setCurrentIndex(1);
    // The mode change starts over.
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("0"));
    EXPECT_TRUE(History().isEmpty());
    for (int rank = 1; rank <= 10; ++rank)
        EXPECT_FALSE(CardButton(rank)->isEnabled()) << rank;
    EXPECT_TRUE(Button("Button12")->isEnabled());
    EXPECT_TRUE(Button("Button13")->isEnabled());

    const QStringList before = Texts();
    ShowAndFocus(mode);
    QTest::keyClick(mode, Qt::Key_1);
    QTest::keyClick(mode, Qt::Key_5);
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(mode->currentIndex(), 1);

    // One deck: Lo, Lo, Hi weigh 52/51, 52/50 and 52/49.
    Control<QComboBox>("ComboBox1")->setCurrentIndex(0);
    EXPECT_EQ(mode->currentIndex(), 0); // a new deck count goes back to the first mode
    mode->setCurrentIndex(1);
    Click(Button("Button12"));
    Click(Button("Button12"));
    Click(Button("Button13"));
    const float expected = 1.0f / (51.0f / 52.0f) + 1.0f / (50.0f / 52.0f) - 1.0f / (49.0f / 52.0f);
    EXPECT_EQ(LabelText("Label7"), QString::asprintf("%.7f", static_cast<double>(expected)));
    EXPECT_EQ(LabelText("Memo1"), QStringLiteral("1"));
    EXPECT_EQ(EditText("Edit1"), QStringLiteral("52"));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("3"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("4")); // ranks are not kept in this mode
    EXPECT_TRUE(History().isEmpty());

    // A rounded count of 3 advises so; the reset button goes back to 0.
    Click(Button("Button12"));
    Click(Button("Button12"));
    EXPECT_EQ(LabelText("Memo1"), QStringLiteral("3"));
    EXPECT_EQ(LabelText("Panel3"), QStringLiteral("流れが・・・来てる？"));
    Click(Button("Button1"));
    EXPECT_EQ(LabelText("Memo1"), QStringLiteral("0"));
    EXPECT_EQ(LabelText("Label7"), QStringLiteral("0"));
    EXPECT_EQ(LabelText("Panel3"), Wait);
    EXPECT_EQ(mode->currentIndex(), 1);
}

TEST_F(DormioFormTest, DeletingFromTheHistory)
{
    DialogScript script;
    auto* list = Control<QListWidget>("ListBox1");

    // Nothing chosen: asked to choose, nothing changes.
    Click(Button("Button14"));
    Click(CardButton(7));
    const QStringList afterSeven = Texts();
    Click(Button("Button14"));
    EXPECT_EQ(Texts(), afterSeven);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0].text, ChooseLine);
    EXPECT_EQ(script.Messages()[1].text, ChooseLine);

    // The only line after a 7: the start state comes back.
    Click(Button("Button1"));
    const QStringList start = Texts();
    Click(CardButton(7));
    list->setCurrentRow(0);
    Click(Button("Button14"));
    EXPECT_EQ(Texts(), start);

    // Eight decks, a 5 entered and deleted: the shoe, the "5" column and the count are back.
    Click(CardButton(10));
    const QStringList beforeFive = Texts();
    Click(CardButton(5));
    list->setCurrentRow(0);
    Click(Button("Button14"));
    EXPECT_EQ(Texts(), beforeFive);
    EXPECT_EQ(Cell(5, 2), QStringLiteral("32"));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("1"));

    // An older line: as if that card had never been entered.
    Click(CardButton(3));
    Click(CardButton(9));
    list->setCurrentRow(1); // the 3
    Click(Button("Button14"));
    TDormioMainForm other;
    for (int rank : {10, 9})
        other.CardButtonClick(rank);
    EXPECT_EQ(History(), (QStringList{"9", "T"}));
    EXPECT_EQ(Form().Advisor().TrueCount(), other.Advisor().TrueCount());
    EXPECT_EQ(LabelText("Label7"), other.findChild<QLabel*>("Label7")->text());
    EXPECT_EQ(Cell(3, 2), QStringLiteral("32"));
    EXPECT_EQ(script.Messages().size(), 2u);

    // A line that names no card stops with the restart message and deletes nothing.
    list->insertItem(0, QStringLiteral("10"));
    const QStringList withBadLine = Texts();
    list->setCurrentRow(0);
    Click(Button("Button14"));
    EXPECT_EQ(Texts(), withBadLine);
    ASSERT_EQ(script.Messages().size(), 3u);
    EXPECT_EQ(script.Messages()[2].text,
              QStringLiteral("問題が発生しました。1度アプリケーションの再起動を行ってください。"));
}

TEST_F(DormioFormTest, EndOfTheShoe)
{
    DialogScript script;
    Control<QComboBox>("ComboBox1")->setCurrentIndex(0); // one deck

    // After the four aces, a fifth is refused and changes nothing.
    for (int i = 0; i < 4; ++i)
        Click(CardButton(1));
    const QStringList fourAces = Texts();
    Click(CardButton(1));
    EXPECT_EQ(Texts(), fourAces);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, NoneLeftOfRank);

    // Every card of the deck: every share reads 0.00 %, the count stays a number.
    for (int rank = 2; rank <= 10; ++rank)
        for (int i = 0; i < (rank == 10 ? 16 : 4); ++i)
            Click(CardButton(rank));
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("52"));
    for (int column = 1; column <= 10; ++column) {
        EXPECT_EQ(Cell(column, 1), QStringLiteral("0.00 %")) << column;
        EXPECT_EQ(Cell(column, 2), QStringLiteral("0")) << column;
    }
    bool number = false;
    LabelText("Label7").toDouble(&number);
    EXPECT_TRUE(number) << LabelText("Label7").toStdString();

    // Steps: the 52nd Lo weighs 0, the 53rd is refused with a message.
    Control<QComboBox>("ComboBox2")->setCurrentIndex(1);
    for (int i = 0; i < 51; ++i)
        Click(Button("Button12"));
    const QString before = LabelText("Label7");
    Click(Button("Button12"));
    EXPECT_EQ(LabelText("Label7"), before);
    EXPECT_EQ(EditText("Edit2"), QStringLiteral("52"));
    const QStringList emptyShoe = Texts();
    Click(Button("Button12"));
    Click(Button("Button13"));
    EXPECT_EQ(Texts(), emptyShoe);
    ASSERT_EQ(script.Messages().size(), 3u);
    EXPECT_EQ(script.Messages()[1].text, NoneLeft);
    EXPECT_EQ(script.Messages()[2].text, NoneLeft);
}

TEST(CountAdvisorWindowTest, OpensBesideTheOwnerWithoutTakingTheKeyboard)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    ShowCountAdvisor(&owner);
    TDormioMainForm* advisor = CountAdvisorWindow();
    ASSERT_NE(advisor, nullptr);
    EXPECT_TRUE(advisor->isVisible());
    EXPECT_TRUE(App().F_DORMIOFLG);
    // The table keeps the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &owner);

    // One instance; closing hides it with its count kept and clears the flag.
    advisor->CardButtonClick(5);
    ShowCountAdvisor(&owner);
    EXPECT_EQ(CountAdvisorWindow(), advisor);
    advisor->close();
    EXPECT_FALSE(advisor->isVisible());
    EXPECT_FALSE(App().F_DORMIOFLG);
    ShowCountAdvisor(&owner);
    EXPECT_EQ(CountAdvisorWindow(), advisor);
    EXPECT_EQ(advisor->Advisor().Used(), 1);
    EXPECT_TRUE(App().F_DORMIOFLG);

    // Closed from outside even when its flag has been wiped.
    App().F_DORMIOFLG = false;
    CloseCountAdvisor();
    EXPECT_FALSE(advisor->isVisible());
    EXPECT_FALSE(App().F_DORMIOFLG);
    CloseCountAdvisor();
}

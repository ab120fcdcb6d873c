#include "ledger/dialogs/TItemSelectForm.h"

#include "ledger/ledger_files.h"
#include "ledger/ledger_settings.h"

#include "common/error_text.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
    return button;
}

QListWidget* NameList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumWidth(170);
    list->setMaximumWidth(220);
    return list;
}

} // namespace

TItemSelectForm::TItemSelectForm(QWidget* parent) : LedgerDialogBase(parent)
{
    setObjectName(QStringLiteral("TItemSelectForm"));
    setWindowTitle(QStringLiteral("一覧表示項目設定"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("デフォルト項目"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("カスタム項目"), this), 0, 2);
    defaults_ = NameList(this, QStringLiteral("ListDefault"));
    for (const std::string& name : StandardDisplayItems())
        defaults_->addItem(ToQt(name));
    // Tall enough for all 29 names without a scroll bar; the chosen list matches it.
    const int height =
        defaults_->sizeHintForRow(0) * defaults_->count() + 2 * defaults_->frameWidth() + 4;
    grid->addWidget(defaults_, 1, 0);
    chosen_ = NameList(this, QStringLiteral("ListCustom"));
    grid->addWidget(chosen_, 1, 2);
    defaults_->setMinimumHeight(height);
    chosen_->setMinimumHeight(height);

    auto* middle = new QVBoxLayout;
    auto* add = Button(this, QStringLiteral("追加>>"), QStringLiteral("BtnAdd"));
    auto* insert = Button(this, QStringLiteral("挿入>>"), QStringLiteral("BtnInsert"));
    auto* remove = Button(this, QStringLiteral("<<削除"), QStringLiteral("BtnDelete"));
    middle->addStretch();
    for (QPushButton* button : {add, insert, remove})
        middle->addWidget(button);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = Button(this, QStringLiteral("OK"), QStringLiteral("BtnOK"));
    auto* cancel = Button(this, QStringLiteral("キャンセル"), QStringLiteral("BtnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &TItemSelectForm::BtnAddClick);
    connect(insert, &QPushButton::clicked, this, &TItemSelectForm::BtnInsertClick);
    connect(remove, &QPushButton::clicked, this, &TItemSelectForm::BtnDeleteClick);
    connect(ok, &QPushButton::clicked, this, &TItemSelectForm::BtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TItemSelectForm::showEvent(QShowEvent* event)
{
    LedgerDialogBase::showEvent(event);
    if (RunOnce(painted_))
        LoadChosenItems();
}

void TItemSelectForm::LoadChosenItems()
{
    std::vector<std::string> names = StandardDisplayItems();
    const std::string path = DisplayItemPath();
    try {
        if (!FileExists(path)) {
            WriteDisplayItems(names);
        } else {
            try {
                names = ReadDisplayItems();
            } catch (const LedgerFileError&) {
                // A damaged file counts as missing: written again with every name, said once.
                WriteDisplayItems(names);
                Warn(SJIS("表示項目ファイルが壊れていたため、全項目で作り直しました：") + path);
            }
        }
    } catch (const FileError& error) {
        Fail(FileErrorText(error));
    } catch (const LedgerFileError&) {
        Fail(SJIS("表示項目ファイルのフォルダを作成できませんでした：") + path);
    }
    chosen_->clear();
    for (const std::string& name : names)
        chosen_->addItem(ToQt(name));
}

std::vector<std::string> TItemSelectForm::ChosenItems() const
{
    std::vector<std::string> names;
    for (int i = 0; i < chosen_->count(); ++i)
        names.push_back(FromQt(chosen_->item(i)->text()));
    return names;
}

std::vector<std::string> TItemSelectForm::NamesToAdd() const
{
    const std::vector<std::string> chosen = ChosenItems();
    std::vector<std::string> names;
    for (int i = 0; i < defaults_->count(); ++i) {
        if (!defaults_->item(i)->isSelected())
            continue;
        const std::string name = FromQt(defaults_->item(i)->text());
        if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
            names.push_back(name);
    }
    return names;
}

void TItemSelectForm::BtnAddClick()
{
    for (const std::string& name : NamesToAdd())
        chosen_->addItem(ToQt(name));
    defaults_->clearSelection();
}

void TItemSelectForm::BtnInsertClick()
{
    int before = -1;
    for (int i = 0; i < chosen_->count() && before < 0; ++i)
        if (chosen_->item(i)->isSelected())
            before = i;
    if (before < 0)
        return;
    for (const std::string& name : NamesToAdd())
        chosen_->insertItem(before++, ToQt(name));
    defaults_->clearSelection();
}

void TItemSelectForm::BtnDeleteClick()
{
    for (int i = chosen_->count() - 1; i >= 0; --i)
        if (chosen_->item(i)->isSelected())
            delete chosen_->takeItem(i);
}

void TItemSelectForm::BtnOKClick()
{
    const std::vector<std::string> names = ChosenItems();
    if (names.empty()) {
        Warn(SJIS("表示項目は1個以上選択してください"));
        return;
    }
    try {
        WriteDisplayItems(names);
    } catch (const FileError& error) {
        Fail(FileErrorText(error));
        return;
    } catch (const LedgerFileError&) {
        Fail(SJIS("表示項目ファイルのフォルダを作成できませんでした：") + DisplayItemPath());
        return;
    }
    accept();
}

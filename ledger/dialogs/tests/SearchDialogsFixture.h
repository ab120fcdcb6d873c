#pragma once

// Helpers for the search page's dialogs: choosing in a list as the user does, typing into an
// editable list, and acting on a modal dialog once it shows.

#include "DialogsFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <functional>

class SearchDialogsTest : public DialogsTest
{
protected:
    // Chooses the entry of that text in a list as a click does (an empty text chooses the
    // empty entry).
    static void Choose(const QWidget& form, const QString& list, const QString& text)
    {
        auto* combo = Control<QComboBox>(form, list);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->isEnabled()) << list.toStdString();
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << list.toStdString() << " " << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Replaces the text of an editable list by typing.
    static void TypeInto(const QWidget& form, const QString& list, const QString& text)
    {
        auto* combo = Control<QComboBox>(form, list);
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        combo->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        // Key events that carry their text, so that Japanese is typed as well.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, combo->lineEdit(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }

    static QStringList Entries(const QWidget& form, const QString& list)
    {
        QStringList entries;
        if (auto* combo = form.findChild<QComboBox*>(list)) {
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
        } else if (auto* names = form.findChild<QListWidget*>(list)) {
            for (int i = 0; i < names->count(); ++i)
                entries << names->item(i)->text();
        } else {
            ADD_FAILURE() << "no list " << list.toStdString();
        }
        return entries;
    }

    // Runs `act` on the modal dialog of that class once it shows.
    static void WhenShown(const char* className, std::function<void(QDialog&)> act)
    {
        QTimer::singleShot(0, [className, act = std::move(act)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_STREQ(dialog->metaObject()->className(), className);
            act(*dialog);
        });
    }
};

#pragma once

// A temporary installation folder with chip and card pictures drawn here, a table-like window
// to put pictures on, and a wait that runs the event loop until a condition holds.

#include "common/ui/QtText.h"
#include "engine/engine_state.h"
#include "presentation/CounterChip.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace presentation_test {

// The table felt of the test pictures, and the body colour of each test chip.
inline const QColor Felt(0, 96, 48);
inline QColor ChipColour(int value)
{
    switch (value) {
    case 1:
        return QColor(250, 250, 250);
    case 5:
        return QColor(220, 20, 20);
    case 25:
        return QColor(20, 170, 60);
    case 100:
        return QColor(20, 20, 20);
    case 250:
        return QColor(230, 80, 170);
    case 500:
        return QColor(110, 50, 170);
    case 1000:
        return QColor(250, 160, 20);
    case 5000:
        return QColor(90, 180, 240);
    default: // the half chip
        return QColor(200, 200, 40);
    }
}

// A 50 x 50 chip picture: felt with a one-pixel border, the body filling the rest.
inline QImage TestChip(const QColor& body)
{
    QImage chip(ChipSize, ChipSize, QImage::Format_RGB32);
    chip.fill(Felt);
    QPainter painter(&chip);
    painter.fillRect(1, 1, ChipSize - 2, ChipSize - 2, body);
    return chip;
}

// A 71 x 96 card picture in one colour with a darker band, on felt corners.
inline QImage TestCard(const QColor& colour)
{
    QImage card(71, 96, QImage::Format_RGB32);
    card.fill(colour);
    QPainter painter(&card);
    painter.fillRect(10, 40, 51, 16, colour.darker(200));
    card.setPixel(0, 0, Felt.rgb());
    card.setPixel(70, 95, Felt.rgb());
    card.setPixel(0, 95, Felt.rgb());
    card.setPixel(70, 0, Felt.rgb());
    return card;
}

// Runs the event loop until `done` holds or a generous limit has passed (a guard against a
// hang, not a measurement); the last value of `done`.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

class PresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        QDir(folder_.path()).mkpath(QStringLiteral("image"));
        for (int value : ChipDenominations)
            ASSERT_TRUE(TestChip(ChipColour(value))
                            .save(ImagePath(QStringLiteral("chip%1.bmp").arg(value))));
        ASSERT_TRUE(TestChip(ChipColour(0)).save(ImagePath(QStringLiteral("chip0_5.bmp"))));
        ASSERT_TRUE(TestCard(QColor(240, 240, 230)).save(ImagePath(QStringLiteral("S1.bmp"))));
        ASSERT_TRUE(TestCard(QColor(40, 60, 200)).save(ImagePath(QStringLiteral("card.bmp"))));
        previousBase_ = BasePath();
        SetBasePath(FromQt(folder_.path()) + "/");

        table_ = std::make_unique<QWidget>();
        table_->setObjectName(QStringLiteral("Panel4"));
        table_->resize(800, 600);
        QPalette palette = table_->palette();
        palette.setColor(QPalette::Window, Felt);
        table_->setPalette(palette);
        table_->setAutoFillBackground(true);
        table_->show();
    }

    void TearDown() override
    {
        table_.reset();
        SetBasePath(previousBase_);
    }

    QString ImagePath(const QString& name) const
    {
        return folder_.path() + QStringLiteral("/image/") + name;
    }
    // The same path as code page 932 text, as the program passes picture files.
    std::string ImageFile(const char* name) const
    {
        return FromQt(ImagePath(QString::fromLatin1(name)));
    }

    // A picture on the table.
    QLabel* AddLabel(const QString& name, const QRect& geometry, const QImage& picture = {})
    {
        auto* label = new QLabel(table_.get());
        label->setObjectName(name);
        label->setGeometry(geometry);
        if (!picture.isNull())
            label->setPixmap(QPixmap::fromImage(picture));
        label->show();
        return label;
    }

    QWidget* Table() const { return table_.get(); }

private:
    QTemporaryDir folder_;
    std::string previousBase_;
    std::unique_ptr<QWidget> table_;
};

} // namespace presentation_test

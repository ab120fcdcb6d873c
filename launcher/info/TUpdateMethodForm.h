#pragma once

#include <QDialog>

class QPushButton;

// "管理者モードで実行するには？": how to run the program as administrator so that it may
// update its own folder, what to do when the update still fails (install again from the
// maker's web page, which Button1 opens), and the community board (Button2) for help.
class TUpdateMethodForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUpdateMethodForm(QWidget* parent = nullptr);
    TUpdateMethodForm(const TUpdateMethodForm&) = delete;
    TUpdateMethodForm& operator=(const TUpdateMethodForm&) = delete;

    static constexpr int FormWidth = 617;
    static constexpr int FormHeight = 452;

    // Handlers, named after their controls.
    void Button1Click();
    void Button2Click();

public slots:
    // Every way of closing ends here: the web window opened from this one goes too.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    QPushButton* Button1_ = nullptr; // the maker's web page
    QPushButton* Button2_ = nullptr; // the community board
    bool centred_ = false;
};

#pragma once

#include <QMainWindow>

// The main window: the blackjack table with its panels, the status bar and the
// fold-out simulator group.
class TCorvellaMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TCorvellaMain(QWidget* parent = nullptr);
    TCorvellaMain(const TCorvellaMain&) = delete;
    TCorvellaMain& operator=(const TCorvellaMain&) = delete;

    // Client width, and the height with the simulator group folded in.
    static constexpr int ClientWidth = 805;
    static constexpr int FoldedClientHeight = 577;
};

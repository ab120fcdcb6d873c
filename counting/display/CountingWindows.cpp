#include "counting/display/CountingWindows.h"
#include "presentation/app_state.h"

#include "counting/display/TCardSeeThroughForm.h"
#include "counting/display/TCountingForm.h"

#include "engine/engine_state.h"

#include "common/ui/ToolWindows.h"

#include <QPointer>

namespace {

QPointer<TCountingForm>& Counting()
{
    static QPointer<TCountingForm> window;
    return window;
}

QPointer<TCardSeeThroughForm>& SeeThrough()
{
    static QPointer<TCardSeeThroughForm> window;
    return window;
}

} // namespace

void ShowCountingWindow(QWidget* owner, const Game& game)
{
    QPointer<TCountingForm>& window = Counting();
    if (window && &window->ShownGame() != &game)
        delete window.data();
    if (!window)
        window = new TCountingForm(owner, game);
    window->ResetTexts();
    ShowToolWindow(window);
    App().F_COUNTINGFLG = true;
}

void CloseCountingWindow()
{
    if (Counting() && Counting()->isVisible())
        Counting()->close();
    App().F_COUNTINGFLG = false;
}

void CountingWindowShowCard()
{
    if (App().F_COUNTINGFLG && Counting())
        Counting()->ShowCounts();
}

QWidget* CountingWindow()
{
    return Counting().data();
}

void ShowSeeThroughWindow(QWidget* owner, const Game& game)
{
    QPointer<TCardSeeThroughForm>& window = SeeThrough();
    if (window && &window->ShownGame() != &game)
        delete window.data();
    if (App().F_SEETHROUGHFLG && window && window->isVisible())
        return;
    if (!window)
        window = new TCardSeeThroughForm(owner, game);
    App().F_SEETHROUGHFLG = true;
    window->RefreshSeeThrough();
    ShowToolWindow(window);
}

void CloseSeeThroughWindow()
{
    if (SeeThrough() && SeeThrough()->isVisible())
        SeeThrough()->close();
    App().F_SEETHROUGHFLG = false;
}

void RefreshSeeThrough()
{
    if (App().F_SEETHROUGHFLG && SeeThrough())
        SeeThrough()->RefreshSeeThrough();
}

QWidget* SeeThroughWindow()
{
    return SeeThrough().data();
}

#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ShotSession;

// One picture of the manual: the file name (without ".png") the chapters refer to, and how
// the window is opened and put into its fixed state.
struct Shot
{
    const char* name;
    std::function<QImage(ShotSession&)> take;
};

// Every picture, in the order they are taken (later ones find the table as the earlier ones
// left it: a round dealt, a run played).
const std::vector<Shot>& AllShots();

// What the pictures share: the main window and the state the shots bring it into, each
// reached once, whichever shot asks first. Needs an installation folder (BasePath) and the
// fixed clock set by the caller; the table's game is seeded with `seed` when it is made.
class ShotSession
{
public:
    explicit ShotSession(std::uint64_t seed);
    ~ShotSession();
    ShotSession(const ShotSession&) = delete;
    ShotSession& operator=(const ShotSession&) = delete;

    struct State;
    State& Get() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

#include "engine/hand_total.h"

#include "engine/card.h"

#include <charconv>

std::string Total::Text() const
{
    if (high == 0)
        return std::to_string(low);
    return std::to_string(low) + '/' + std::to_string(high);
}

bool ParseTotal(const std::string& text, Total& total)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    int low = 0;
    auto [p, ec] = std::from_chars(begin, end, low);
    if (ec != std::errc() || p == begin)
        return false;
    if (p == end) {
        total = Total{low, 0};
        return true;
    }
    if (*p != '/')
        return false;
    int high = 0;
    auto [q, ec2] = std::from_chars(p + 1, end, high);
    if (ec2 != std::errc() || q != end || q == p + 1)
        return false;
    total = Total{low, high};
    return true;
}

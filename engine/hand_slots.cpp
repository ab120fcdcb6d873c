#include "engine/hand_slots.h"

const char* MarkerText(HandMarker marker)
{
    switch (marker) {
    case HandMarker::End:
        return "END";
    case HandMarker::Burst:
        return "BURST";
    case HandMarker::Surrender:
        return "SURRENDER";
    case HandMarker::None:
        break;
    }
    return "";
}

std::string HandSlots::SlotText(int slot) const
{
    const HandMarker marker = MarkerAt(slot);
    if (marker != HandMarker::None)
        return MarkerText(marker);
    return CardCode(CardAt(slot));
}

std::string HandSlots::Text() const
{
    std::string text;
    for (int slot = 0; slot < size_; ++slot) {
        if (slot > 0)
            text += ',';
        text += SlotText(slot);
    }
    return text;
}

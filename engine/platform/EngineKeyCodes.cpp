/*
 * Turns a USB HID keyboard usage into an engine key: letters and the digits 1 to 9 by offset
 * arithmetic, 0 on its own, and the rest by a linear search of a small table.
 */
#include "engine/platform/EngineKeyCodes.h"

namespace engine {

namespace {

// HID usages of the letter and digit rows: a to z, then 1 to 9 and 0.
constexpr int kUsageA = 0x04;
constexpr int kUsageZ = 0x1D;
constexpr int kUsage1 = 0x1E;
constexpr int kUsage0 = 0x27;

struct Named {
    int usage;
    EventKeyboard::KeyCode key;
};

// Main-row return (0x28) and keypad enter (0x58) stay two different engine keys.
constexpr Named kNamed[] = {
    {0x28, EventKeyboard::KEY_RETURN},      {0x29, EventKeyboard::KEY_ESCAPE},
    {0x2B, EventKeyboard::KEY_TAB},         {0x2C, EventKeyboard::KEY_SPACE},
    {0x2D, EventKeyboard::KEY_MINUS},       {0x2E, EventKeyboard::KEY_EQUAL},
    {0x37, EventKeyboard::KEY_PERIOD},      {0x4B, EventKeyboard::KEY_PG_UP},
    {0x4E, EventKeyboard::KEY_PG_DOWN},     {0x4F, EventKeyboard::KEY_ARROW_RIGHT},
    {0x50, EventKeyboard::KEY_ARROW_LEFT},  {0x51, EventKeyboard::KEY_ARROW_DOWN},
    {0x52, EventKeyboard::KEY_ARROW_UP},    {0x58, EventKeyboard::KEY_ENTER},
    {0xE0, EventKeyboard::KEY_CTRL},        {0xE1, EventKeyboard::KEY_SHIFT},
    {0xE2, EventKeyboard::KEY_ALT},         {0xE4, EventKeyboard::KEY_CTRL},
    {0xE5, EventKeyboard::KEY_SHIFT},       {0xE6, EventKeyboard::KEY_ALT},
};

}  // namespace

EventKeyboard::KeyCode keyCodeForHidUsage(int usage) {
    if (usage >= kUsageA && usage <= kUsageZ) {
        // Needs KEY_A to KEY_Z to be consecutive: usage 0x06 gives KEY_A + 2.
        return static_cast<EventKeyboard::KeyCode>(EventKeyboard::KEY_A + (usage - kUsageA));
    }
    if (usage >= kUsage1 && usage < kUsage0) {
        return static_cast<EventKeyboard::KeyCode>(EventKeyboard::KEY_1 + (usage - kUsage1));
    }
    // HID puts 0 after 9, so KEY_1 plus an offset is used only up to usage 0x26, which gives KEY_1
    // + 8.
    if (usage == kUsage0) return EventKeyboard::KEY_0;
    for (const Named& named : kNamed) {
        if (named.usage == usage) return named.key;
    }
    return EventKeyboard::KEY_NONE;
}

}  // namespace engine

#pragma once

#include <string>

// What the game's posters put on the custom events a quest may count. A
// quest reads an event's payload only as the kind listed here, so a quest
// paired with an event of another kind is refused when the quests are built.
enum class QuestPayload {
    Unknown,  // not a known event: its payload is never read
    None,     // posted without a payload
    Unit,     // the GVUnit the event is about
    Int,      // a pointer to an int32
    String,   // a pointer to a std::string
};

QuestPayload questEventPayload(const std::string& eventName);
const char* questPayloadName(QuestPayload payload);

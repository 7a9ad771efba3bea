#pragma once

// Hands the meta-game systems their settings files from the bundle:
// "boosters_settings.plist" ("types" and "tutorial_gift"),
// "daily_gift_settings.plist", "shop_settings.plist",
// "challenges_settings.plist", "notification_settings.plist",
// "metagame_settings.plist" and, while the card manager has none,
// "card_settings.plist". A file that is not found leaves its system's
// settings as they are.
namespace MetaSettings {

void loadFromBundle();

}  // namespace MetaSettings

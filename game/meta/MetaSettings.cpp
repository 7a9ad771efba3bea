#include "game/meta/MetaSettings.h"

#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameNotifications.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/GameWorlds.h"

namespace MetaSettings {

void loadFromBundle() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    auto read = [files](const char* name, auto&& take) {
        if (files->fullPathForFilename(name).empty()) return;
        take(files->getValueMapFromFile(name));
    };
    // The booster and daily-gift settings start their systems anew: they are
    // taken once, before any slot lays the player's inventory and gifts over
    // them.
    if (GameBoosters::getInstance()->getTypes().empty()) {
        read("boosters_settings.plist",
             [](const engine::ValueMap& map) { GameBoosters::getInstance()->setSettings(map); });
    }
    read("shop_settings.plist",
         [](const engine::ValueMap& map) { GameShopDeals::getInstance()->setSettings(map); });
    read("challenges_settings.plist",
         [](const engine::ValueMap& map) { GameChallenges::getInstance()->setSettings(map); });
    // The card settings build the collection of a new player: they are
    // taken once, before any slot lays the player's own over them.
    if (CardManager::getInstance()->getSettings().empty()) {
        read("card_settings.plist",
             [](const engine::ValueMap& map) { CardManager::getInstance()->setSettings(map); });
    }
    read("metagame_settings.plist", [](const engine::ValueMap& map) {
        GameCurrencies::getInstance()->setSettings(map);
        const auto worlds = map.find("worlds");
        if (worlds != map.end() && worlds->second.getType() == engine::Value::Type::VECTOR) {
            GameWorlds::getInstance()->setWorldsConfig(worlds->second.asValueVector());
        }
        GameCampaign::getInstance()->setStarsConfig(engine::mapOf(engine::valueAt(map, "stars_config")));
        GameCampaign::getInstance()->setPrizeSettings(map);
        GameDifficulty::getInstance()->setSettings(engine::mapOf(engine::valueAt(map, "difficulty")));
    });
    // The reminders and the rate prompt's thresholds: read at each launch,
    // so a system first used before the bundle was set does not keep
    // nothing for the rest of the run.
    read("notification_settings.plist",
         [](const engine::ValueMap& map) { GameNotifications::getInstance()->setSettings(map); });
    // The first gifts are drawn from the cards and the worlds read above.
    if (DailyGiftSystem::getInstance()->getSettings().empty()) {
        read("daily_gift_settings.plist",
             [](const engine::ValueMap& map) { DailyGiftSystem::getInstance()->setSettings(map); });
    }
}

}  // namespace MetaSettings

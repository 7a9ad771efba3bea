#pragma once

#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"

class GVPowerCard;
class GVTarget;
class GVUnit;

// The automatic player of bot mode: while a wave's fight is on it waits a
// random time, takes the first playable card of the equipped deck that the
// hand holds (never a tower card), aims at the thickest crowd of enemies or else at an enemy picked by
// a search order, and drags the card there with synthetic touches, so the
// card's own rules decide what happens.
class BotController : public GVGameObject {
public:
    // Null, with a log line, when "pvp_settings.plist" has no complete "bot"
    // record: the stage then runs without the bot.
    static BotController* create(const engine::ValueMap& data);
    using GVGameObject::init;
    bool init(const engine::ValueMap& data);
    void update(float dt) override;

    // An autoreleased target, or null.
    GVTarget* chooseTarget(const std::string& cardId);
    void playCard(const std::string& cardId, GVTarget* target);
    // The zero point stands for none.
    engine::Vec2 getCloseTowersPoint(GVTarget* target, const std::string& where) const;
    bool isValidTarget(GVUnit* unit) const;
    bool isInCrowd(GVUnit* neighbour, const engine::Vec2& point) const;
    void rebuildTowerCoverage();

    float getDealTimer() const { return dealTimer; }
    void setDealTimer(float seconds) { dealTimer = seconds; }
    const std::map<std::string, bool>& getCardEnabled() const { return cardEnabled; }
    const std::map<int, std::map<std::string, int>>& getCloseTowersNodes() const {
        return closeTowersNodes;
    }
    // Node counts per path, as the holders of the towers reach them.
    void setTowerCoverage(const std::map<int, std::map<int, int>>& coverage);

protected:
    BotController();

private:
    // Enters a card with its playable flag; tower cards and the deck's
    // locked-slot placeholders stay out.
    void addCard(const std::string& cardId, int type, bool playable);
    void pickCloseTowersNodes();
    bool isOnSecondaryPath(GVUnit* unit) const;
    const engine::ValueMap& cardRecord(const std::string& cardId) const;
    GVPowerCard* findCard(const std::string& cardId) const;

    std::map<std::string, bool> cardEnabled;
    float dealTimer = 0.0f;
    float dealCooldownMin = 0.0f;
    float dealCooldownMax = 0.0f;
    float retargetCooldown = 0.0f;
    float futurePositionDivisor = 1.0f;
    float crowdRange = 0.0f;
    engine::ValueMap botSettings;
    engine::ValueMap cardSettings;
    int32_t searchType = 0;
    std::map<int, std::map<int, int>> towerCoverage;
    std::map<int, std::map<std::string, int>> closeTowersNodes;
};

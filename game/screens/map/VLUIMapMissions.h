#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Label;
class Ref;
class Sprite;
namespace ui {
class Layout;
}
}  // namespace engine

class GVButton;
class QMCoverLayer;
class VLListViewOneTouch;
class VLUIMapMissionsItem;

// The full-screen missions menu of the campaign map: in one vertical list,
// the world's header (title, the missions' card level cap and the trophy
// road of won missions with its reward chests) over the world's missions,
// two to a row. The missions are turned into cards in batches: ten at
// once, then a row of two every kLoadStep seconds. Opened with a mission
// id, the list scrolls to that mission's row once every card is built,
// unless the trophy road granted a reward at this opening.
class VLUIMapMissions : public GVUIMapMenu {
public:
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr const char* kRoadSound = "vl_sfx_trophy_road_increase";
    static constexpr float kLoadStep = 0.033f;
    static constexpr int kFirstBatch = 10;
    static constexpr float kRowGap = 13;

    // `missionId` 0: no mission to scroll to. Null when it cannot be built.
    static VLUIMapMissions* create(int missionId = 0);
    ~VLUIMapMissions() override;

    bool init(int missionId);
    // Runs once; "vl_menu_closed" and the removal follow 0.4 s later.
    void hide() override;

    // Turns up to `count` pending missions into cards, rows of two; when
    // missions remain, the next row follows kLoadStep seconds later.
    void continueLoadingMissions(int count);
    // Every card hides its tooltip: what a tap on a card does first.
    void closeAllTooltips();

    VLListViewOneTouch* getListView() const { return listView_; }
    // Set as init's last step; the cards scroll the list on focus only then.
    bool isReady() const { return ready_; }
    bool isHiding() const { return hiding_; }
    bool isRewardGranted() const { return rewardGranted_; }
    const std::vector<VLUIMapMissionsItem*>& getItems() const { return items_; }
    size_t getPendingCount() const { return pendingMissions_.size(); }
    engine::ui::Layout* getFocusRow() const { return focusRow_; }
    GVButton* getBackButton() const { return backButton_; }
    engine::Sprite* getHeader() const { return header_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getLevelCapLabel() const { return levelCapLabel_; }

    // ---- The trophy road ----
    engine::Sprite* getProgressBase() const { return progressBase_; }
    engine::Sprite* getProgressBar() const { return progressBar_; }
    engine::Node* getProgressMaxEffect() const { return progressMaxEffect_; }
    // The chests on the road, by the won-mission count they stand at.
    engine::Sprite* getChestAt(int missions) const;

    // The numbered point of a won-mission count on the bar; answers where
    // it stands in the bar frame's space.
    engine::Vec2 createProgressPoint(int missions, int barWidth, int total);
    // A chest for a reward at a point, claimed ("winned") or not ("idle");
    // an empty sprite for a reward type the road does not know.
    engine::Sprite* createRewardChest(const engine::ValueMap& reward, const engine::Vec2& point,
                                      const std::string& state, bool upgraded);
    // The granted reward's chest turns claimed, with sparks and, for card
    // experience, the level-up effect.
    void claimReward(const std::string& world, engine::Sprite* chest, const engine::ValueMap& reward,
                     const engine::Vec2& point);
    // Announces a card the road unlocked, through the map's announcement
    // slot.
    void showNewCard(const std::string& card);

    // The header's picture and title key of a world; any world not listed
    // shows the underground.
    static std::string getHeaderFrame(const std::string& world);
    static std::string getHeaderTitleKey(const std::string& world);
    // The level-cap text: the first "%d" of the format takes the cap.
    static std::string formatLevelCap(const std::string& format, int cap);

protected:
    VLUIMapMissions() = default;

private:
    void createBackButton();
    void onBackButtonTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void createMissionList();
    void createHeaderTexts(const std::string& world);
    engine::ui::Layout* pushRow();
    void createTrophyRoad();
    void createShine(engine::Node* node);
    void placeChest(int missions, engine::Sprite* chest);

    bool ready_ = false;
    GVButton* backButton_ = nullptr;
    engine::Sprite* header_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* levelCapLabel_ = nullptr;
    engine::Sprite* gradientTop_ = nullptr;
    engine::Sprite* gradientBottom_ = nullptr;
    QMCoverLayer* cover_ = nullptr;
    bool hiding_ = false;
    int focusMissionId_ = 0;
    engine::ui::Layout* focusRow_ = nullptr;
    VLListViewOneTouch* listView_ = nullptr;
    std::vector<VLUIMapMissionsItem*> items_;  // not retained: the rows own them
    engine::ValueVector pendingMissions_;
    engine::Sprite* progressBase_ = nullptr;
    engine::Sprite* progressBar_ = nullptr;
    bool rewardGranted_ = false;
    engine::Node* progressMaxEffect_ = nullptr;
    engine::Vector<engine::Node*> shines_;
    std::vector<std::pair<int, engine::Sprite*>> chests_;
};

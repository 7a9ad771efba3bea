#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class GVGameObject;
class GVButton;

// What a stage lends the announcement when it plays over it: the stage's
// class lives above this library, so the stage hands over these calls
// through the host finder. On any other scene (the map) the pop-up goes on
// the scene itself and nothing pauses.
class NewCardStageHost {
public:
    virtual ~NewCardStageHost() = default;
    // The first announcement opens: play stops and the stage's menus stay
    // shut until `endAnnouncements`.
    virtual void beginAnnouncements() = 0;
    virtual void addAnnouncementNode(engine::Node* node, int zOrder) = 0;
    // The last announcement closed: the stage plays again.
    virtual void endAnnouncements() = 0;
};

// Announces what the player has just unlocked, a card (tower, hero or
// tactic) or a world: a dark cover, a two-layer animation around the card's
// icon or the world's portrait, a caption and the unlock's kind and name,
// until a tap. Several unlocks play one after another under the same cover,
// from the last of the list to the first; one callback runs when the last
// one closes.
class NewCardScreenPopup : public GVUIMapMenu {
public:
    using Callback = std::function<void()>;
    using NameCallback = std::function<void(const std::string&)>;
    using HostFinder = std::function<NewCardStageHost*(engine::Scene*)>;

    // Not on screen until one of the entry points below runs.
    static NewCardScreenPopup* create();
    ~NewCardScreenPopup() override;

    // How the pop-up finds the stage it plays over (none: not a stage).
    static void setHostFinder(HostFinder finder);

    void setWorldCallback(Callback callback) { worldCallback_ = std::move(callback); }
    void popupNewWorld(const std::string& world, Callback callback);
    // `names` are announced from the last to the first; an empty list runs
    // the callback at once and the pop-up never shows.
    void popupNewCards(const std::vector<std::string>& names, Callback callback);
    void popupNewCardsWithNameCallback(const std::vector<std::string>& names, NameCallback callback);
    // The cards won in the missions: as `popupNewCards`.
    void showCards(const std::vector<std::string>& names, Callback callback) {
        popupNewCards(names, std::move(callback));
    }

    // The map's names for its announcements: one world; what to call when
    // the chain closes on a world; a chain of cards and worlds.
    void showNewMap(const std::string& world, Callback callback) { popupNewWorld(world, std::move(callback)); }
    void setOnMapShown(Callback callback) { setWorldCallback(std::move(callback)); }
    void showUnlocks(const std::vector<std::string>& names, Callback callback) {
        popupNewCards(names, std::move(callback));
    }

    void popupNewWorldWithoutCallback(const std::string& world);
    void popupNewCardWithoutCallback(const std::string& card);
    void popupNewCardChain(const std::string& card);
    void popupNewWorldChain(const std::string& world);
    void startEffects();

    // Closes the announcement on show once its opening has played.
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    const std::string& getAnnouncedName() const { return name_; }
    const std::vector<std::string>& getPendingNames() const { return pendingNames_; }
    bool isReady() const { return ready_; }
    bool isClosing() const { return closing_; }
    engine::Node* getCover() const { return cover_; }
    engine::Sprite* getPicture() const { return picture_; }
    GVGameObject* getBackAnimation() const { return backAnimation_; }
    GVGameObject* getFrontAnimation() const { return frontAnimation_; }
    // The kind of unlock ("UI_NEW_..." key) the data names.
    static std::string kindKey(const engine::ValueMap& data);

    static constexpr const char* kName = "NewCardScreenPopup";

protected:
    NewCardScreenPopup() = default;

private:
    // The steps a first and a following announcement share: flags, the
    // effects' start, the data and the pictures.
    void openFirst(const std::string& name, bool world);
    void beginAnnouncement(const std::string& name, bool world);
    void putOnScreen();
    void buildPictures(bool world);
    void addLabels();
    void removePictures(bool fadePictureWithEngine);
    void finish();
    bool onStage() const;

    engine::Node* cover_ = nullptr;
    engine::ValueMap data_;
    std::string name_;
    engine::Sprite* picture_ = nullptr;
    engine::Sprite* shine_ = nullptr;
    GVGameObject* backAnimation_ = nullptr;
    GVGameObject* frontAnimation_ = nullptr;
    bool ready_ = false;
    bool closing_ = false;
    GVButton* focusButton_ = nullptr;
    std::vector<std::string> pendingNames_;
    Callback cardsCallback_;
    NameCallback nameCallback_;
    Callback worldCallback_;
    // The stage it plays over, found when it goes on screen; null on the map.
    NewCardStageHost* host_ = nullptr;
    // The announcement in progress is a world's.
    bool world_ = false;
};

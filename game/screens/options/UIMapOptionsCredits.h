#pragma once

#include <memory>

#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui

class GVButton;
class VLOptionsGeneral;

// The full-screen credits roll: on one tall page, an opening line, the
// game's logo and one label per entry of "credits_settings.plist", stacked
// from the top. The page scrolls by itself to its end whenever the player
// has left it alone for two seconds, at a speed that depends only on the
// page's length; the player may drag it too. The close button in the
// top-right corner, the only focus item, closes the screen.
class UIMapOptionsCredits : public GVUIMapMenu {
public:
    static constexpr float kPageHeight = 450;
    static constexpr float kIdleDelay = 2.0f;
    // The first entry's gap is measured from this far below the page top.
    static constexpr int kEntriesTop = 300;

    // `owner` (may be null) is the options menu that opened the screen; it
    // learns of the open screen until the screen closes.
    static UIMapOptionsCredits* create(VLOptionsGeneral* owner);

    bool init(VLOptionsGeneral* owner);
    void updateAutoScroll(float dt);
    // Adds the file's entries to the page. An entry that lacks one of its
    // keys is skipped, and a file without the list adds nothing; each is
    // logged.
    void addCreditEntries();
    void onCloseTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Page units of the page for a language index: the languages whose
    // texts run longer get a longer page.
    static int pageCountForLanguage(int language);
    float getPageLength() const { return float(pageCount_) * kPageHeight; }
    GVButton* getCloseButton() const { return closeButton_; }
    engine::ui::ListView* getList() const { return list_; }
    engine::ui::Layout* getPage() const { return page_; }
    float getIdleTime() const { return idleTime_; }

protected:
    UIMapOptionsCredits() = default;

private:
    // The entry's problem, or empty when it can be shown.
    static std::string checkEntry(const engine::Value& entry);

    GVButton* closeButton_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::Layout* page_ = nullptr;
    int pageCount_ = 8;
    float idleTime_ = 0;
    std::weak_ptr<GVUIMapMenu* const> owner_;
    bool closed_ = false;
};

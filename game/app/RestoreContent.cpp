/*
 * Turns a pending link into one HTTPS request and applies the JSON answer to the current save.
 * When the title screen shows, a held-back alert is delivered first; then a waiting answer is
 * applied or the pending link is processed. `busy` marks a request in progress and `answerReady_`
 * an answer not yet applied, so an answer that arrives on another screen is kept for later. The
 * answer's types are checked and the slot file is copied aside before the save is changed, and the
 * outcome is reported as an alert.
 */
#include "game/app/RestoreContent.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/HttpClient.h"
#include "engine/base/HttpRequest.h"
#include "engine/base/HttpResponse.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameRewards.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GVSaveFiles.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/Bundle.h"

namespace {

constexpr const char* kErrorAlert = "ERROR_RESTORE_CONTENT";
constexpr const char* kOkAlert = "RESTORE_CONTENT_OK";

MainMenu* runningMainMenu() {
    // The cast gives null when another kind of scene, or none, is running; callers read that as
    // the title screen not being shown.
    return dynamic_cast<MainMenu*>(engine::Director::getInstance()->getRunningScene());
}

bool isSafeLinkPart(const std::string& part) {
    if (part.empty() || part.size() > RestoreContent::kMaxLinkPartLength) return false;
    // The ranges are spelled out so that the locale has no say. "abc_1-2" passes, while "a/b" and
    // "a%20" do not.
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Only the value true counts for the flag keys; any other value reads as
// false, as absence does.
bool isTrue(const rapidjson::Value& object, const char* key) {
    // The value must be an object. A key set to 1 or to the text "true" reads as false here.
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

// Any 32-bit integer; a negative amount is passed on as it is.
bool isAmount(const rapidjson::Value& value) { return value.IsInt(); }

// An object of card key to amount.
bool isCardMap(const rapidjson::Value& value) {
    if (!value.IsObject()) return false;
    for (const auto& member : value.GetObject()) {
        // One entry of another type refuses the whole map; an empty object passes.
        if (!isAmount(member.value)) return false;
    }
    return true;
}

// Why the answer cannot be applied, or null when it can.
const char* checkAnswer(const rapidjson::Document& answer) {
    if (!answer.IsObject()) return "not a JSON object";
    // Null stands for an absent key, which the checks below let pass, as these keys are optional.
    // A key that is present with a JSON null is not absent and is refused.
    const auto has = [&answer](const char* key) -> const rapidjson::Value* {
        const auto found = answer.FindMember(key);
        return found == answer.MemberEnd() ? nullptr : &found->value;
    };
    if (const auto* world = has("worldCompleted"); world && !world->IsString()) {
        return "\"worldCompleted\" is not a text";
    }
    for (const char* key : {"cards", "cards_levels"}) {
        if (const auto* cards = has(key); cards && !isCardMap(*cards)) {
            return "a card map is not an object of integers";
        }
    }
    for (const char* key : {"extraCoins", "extraPlutonium", "extraXP"}) {
        if (const auto* amount = has(key); amount && !isAmount(*amount)) {
            return "an amount is not an integer";
        }
    }
    if (const auto* offers = has("offers")) {
        if (!offers->IsArray()) return "\"offers\" is not a list";
        for (const auto& offer : offers->GetArray()) {
            if (!offer.IsString()) return "an offer id is not a text";
        }
    }
    return nullptr;
}

// A reward's "amount" for `unlockedWorlds` unlocked worlds: a list is
// indexed by that number less one, kept inside the list (an empty list
// grants nothing); a negative amount grants nothing.
int rewardAmount(const engine::ValueMap& reward, int unlockedWorlds, int absent) {
    const auto found = reward.find("amount");
    // The caller picks the default for a missing amount: 0 for currencies, 1 for cards.
    if (found == reward.end() || found->second.getType() == engine::Value::Type::NONE) return absent;
    int amount = 0;
    if (found->second.getType() == engine::Value::Type::VECTOR) {
        const engine::ValueVector& amounts = found->second.asValueVector();
        // Must come before the clamp, whose upper bound would be -1, below its lower bound.
        if (amounts.empty()) return 0;
        // With the list 10, 20, 30: two unlocked worlds give index 1 and so 20, none gives index 0
        // and so 10, and five are held at index 2 and so 30.
        const int index = std::clamp(unlockedWorlds - 1, 0, static_cast<int>(amounts.size()) - 1);
        amount = amounts[static_cast<size_t>(index)].asInt();
    } else {
        amount = found->second.asInt();
    }
    return std::max(amount, 0);
}

std::string textOf(const engine::ValueMap& map, const char* key, const char* absent) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() == engine::Value::Type::NONE) return absent;
    return found->second.asString();
}

void grantOffers(const rapidjson::Value& offers) {
    // Counted once, so all offers of an answer use the same number; `applyChecked` has handled the
    // answer's completed world by then.
    const int unlocked = static_cast<int>(GameWorlds::getInstance()->getUnlockedWorlds().size());
    for (const auto& offer : offers.GetArray()) {
        for (const engine::Value& value : GameRewards::getInstance()->getOfferRewards(offer.GetString())) {
            // Entries that are not maps are passed over, and a type other than the three below
            // grants nothing.
            if (value.getType() != engine::Value::Type::MAP) continue;
            const engine::ValueMap& reward = value.asValueMap();
            const std::string type = textOf(reward, "type", "");
            if (type == "coins") {
                GameCurrencies::getInstance()->addCoins(rewardAmount(reward, unlocked, 0));
            } else if (type == "plutonium") {
                GameCurrencies::getInstance()->addPlutonium(rewardAmount(reward, unlocked, 0));
            } else if (type == "card") {
                const int copies = rewardAmount(reward, unlocked, 1);
                std::string card = textOf(reward, "card", "");
                // A card named in the reward wins; otherwise one is picked by rarity, "common"
                // when none is given.
                if (card.empty()) {
                    card = CardManager::getInstance()->pickRewardCard(
                        textOf(reward, "rarity", "common"), "");
                }
                // No card of that rarity to give: nothing is granted.
                if (!card.empty()) CardManager::getInstance()->addCardAmount(card, copies);
            }
        }
    }
}

}  // namespace

RestoreContent* RestoreContent::getInstance() {
    // Made on the first call and not deleted, so the callbacks that capture `this` keep a valid
    // pointer.
    static RestoreContent* instance = new RestoreContent();
    return instance;
}

void RestoreContent::reset() {
    pendingLink.clear();
    busy = false;
    linkPath.clear();
    linkToken.clear();
    answer.clear();
    answerReady_ = false;
    pendingAlert_.clear();
    endpoint_.clear();
}

std::string RestoreContent::getEndpoint() const {
    // An endpoint set on the object takes precedence over the one in the bundle.
    if (!endpoint_.empty()) return endpoint_;
    const auto value = fnd::Bundle::mainBundle().objectForInfoDictionaryKey(kEndpointInfoKey);
    // A missing or non-text entry becomes an empty endpoint, which `processPendingLink` refuses.
    if (!value || value->type() != fnd::Object::Type::String) return "";
    return value->stringValue();
}

void RestoreContent::report(const char* textKey) {
    if (MainMenu* menu = runningMainMenu()) {
        menu->addRestoreAlert(textKey);
    } else {
        // One alert is held until the title screen shows; a later one overwrites it.
        pendingAlert_ = textKey;
    }
}

void RestoreContent::fail() {
    // Cleared before the alert, so that the next showing of the title screen can take up a new
    // link.
    busy = false;
    report(kErrorAlert);
}

void RestoreContent::onMainMenuShown() {
    if (!pendingAlert_.empty()) {
        // Copied and cleared before reporting, because `report` stores the alert again when no
        // title screen is running; clearing afterwards would lose it.
        const std::string alert = pendingAlert_;
        pendingAlert_.clear();
        report(alert.c_str());
    }
    // While a request is out no second one starts, and a link that came in meanwhile stays
    // pending.
    if (busy) {
        if (answerReady_) applyStoredAnswer();
        return;
    }
    processPendingLink();
}

bool RestoreContent::parseLink() {
    linkPath.clear();
    linkToken.clear();
    const size_t slashes = pendingLink.find("//");
    const size_t token = pendingLink.find("?token=");
    if (slashes == std::string::npos || token == std::string::npos || token < slashes + 2) {
        return false;
    }
    const std::string path = pendingLink.substr(slashes + 2, token - slashes - 2);
    const std::string value = pendingLink.substr(token + 7);
    // Both parts go into the URL: only plain names, never separators,
    // queries, escapes or line breaks.
    if (!isSafeLinkPart(path) || !isSafeLinkPart(value)) {
        engine::log("RestoreContent: the link's path or token is not a plain name");
        return false;
    }
    linkPath = path;
    linkToken = value;
    return true;
}

std::string RestoreContent::requestUrl() const {
    // Relies on the endpoint ending in a slash: path "abc" and token "xyz" append "abc/xyz".
    return getEndpoint() + linkPath + "/" + linkToken;
}

void RestoreContent::processPendingLink() {
    if (pendingLink.empty()) return;
    if (MainMenu* menu = runningMainMenu()) menu->showProcessing();
    const bool parsed = parseLink();
    // Cleared after parsing, which reads it, and whatever the result, so that a bad link is
    // reported once and not tried again at each showing.
    pendingLink.clear();
    if (!parsed) {
        fail();
        return;
    }
    const std::string endpoint = getEndpoint();
    // The prefix test comes first: an empty endpoint fails it, so `back` is not called on an empty
    // string.
    if (endpoint.rfind("https://", 0) != 0 || endpoint.back() != '/') {
        engine::log("RestoreContent: no HTTPS content-restore endpoint is set");
        fail();
        return;
    }
    // Set before sending, so that the state is in place whenever the callback runs.
    busy = true;
    answerReady_ = false;
    auto* request = new engine::network::HttpRequest();
    request->setRequestType(engine::network::HttpRequest::Type::GET);
    request->setUrl(requestUrl());
    request->setResponseCallback(
        [this](engine::network::HttpClient* client, engine::network::HttpResponse* response) {
            onHttpRequestRestoreContent(client, response);
        });
    engine::network::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with `new`; the request is not used here afterwards.
    request->release();
}

void RestoreContent::onHttpRequestRestoreContent(engine::network::HttpClient* /*client*/,
                                                 engine::network::HttpResponse* response) {
    if (response != nullptr && response->getResponseCode() == 200 && response->isSucceed()) {
        if (auto* request = response->getHttpRequest(); request && request->getReferenceCount() != 2) {
            engine::log("request ref count not 2, is %u", request->getReferenceCount());
        }
        const std::vector<char>* data = response->getResponseData();
        answer.assign(data->begin(), data->end());
        answerReady_ = true;
        // The player may have left the title screen meanwhile: the answer
        // then waits until it shows again.
        if (MainMenu* menu = runningMainMenu()) {
            GVUtils::resumeRecursive(menu);
            applyStoredAnswer();
        }
        return;
    }
    // Status 200 can still come with a failed response, which logs the error buffer; another
    // status logs its code. A null response logs neither, but all three end in `fail`.
    if (response != nullptr && response->getResponseCode() == 200) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer());
    } else if (response != nullptr) {
        engine::log("response code: %ld", static_cast<long>(response->getResponseCode()));
    }
    // The alert touches the scene, so it is left to the main thread; `busy` stays set until `fail`
    // runs there.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this] { fail(); });
}

void RestoreContent::applyStoredAnswer() {
    if (!answerReady_) return;
    // The flag is dropped and the text moved out before anything is applied, so a nested call
    // finds no answer and cannot grant it twice.
    answerReady_ = false;
    const std::string text = std::move(answer);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    answer.clear();
    applyAnswer(text);
}

void RestoreContent::applyAnswer(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    // Text that is not JSON applies no key, and is still saved and reported
    // as restored.
    if (document.HasParseError()) {
        engine::log("RestoreContent: the answer is not JSON; no key is applied");
        applyChecked("{}");
        return;
    }
    // Checked as a whole before any key is applied: a wrong type in the last offer also keeps the
    // first coin from being granted.
    if (const char* why = checkAnswer(document)) {
        engine::log("RestoreContent: the answer is refused (%s); nothing changed", why);
        fail();
        return;
    }
    applyChecked(json);
}

void RestoreContent::applyChecked(const std::string& json) {
    busy = false;
    rapidjson::Document answer;
    // The text has passed `checkAnswer` or is "{}", so the typed reads below are made without
    // testing the types again.
    answer.Parse(json.c_str(), json.size());

    GameSave* save = GameSave::getInstance();
    const int slot = save->getCurrentSlot();
    // A slot with no file has nothing to copy and goes on. An empty result from the copy counts as
    // failure and stops before the first change.
    if (GVSaveFiles::slotFileExists(slot) &&
        GVSaveFiles::copySlotFileAside(slot, ".restore").empty()) {
        engine::log("RestoreContent: the slot could not be backed up; nothing changed");
        report(kErrorAlert);
        return;
    }

    // Comes first, so that the reset cannot wipe out what the rest of the answer grants.
    if (isTrue(answer, "deleteSavegame")) save->resetSystems(true);
    if (const auto world = answer.FindMember("worldCompleted"); world != answer.MemberEnd()) {
        // The half flag matters only beside "worldCompleted"; alone it does nothing.
        if (isTrue(answer, "worldCompletedHalf")) {
            GameCampaign::getInstance()->completeHalfOfWorld(world->value.GetString());
        } else {
            GameCampaign::getInstance()->completeWorldsUpTo(world->value.GetString());
        }
    }
    if (const auto cards = answer.FindMember("cards"); cards != answer.MemberEnd()) {
        for (const auto& card : cards->value.GetObject()) {
            CardManager::getInstance()->addCardAmount(card.name.GetString(), card.value.GetInt());
        }
    }
    if (const auto levels = answer.FindMember("cards_levels"); levels != answer.MemberEnd()) {
        for (const auto& card : levels->value.GetObject()) {
            // Levels are set and not added, after the copies from "cards" have been granted.
            CardManager::getInstance()->setCardLevel(card.name.GetString(), card.value.GetInt());
        }
    }
    GameCurrencies* currencies = GameCurrencies::getInstance();
    if (const auto coins = answer.FindMember("extraCoins"); coins != answer.MemberEnd()) {
        currencies->addCoins(coins->value.GetInt());
    }
    if (const auto plutonium = answer.FindMember("extraPlutonium"); plutonium != answer.MemberEnd()) {
        currencies->addPlutonium(plutonium->value.GetInt());
    }
    if (const auto xp = answer.FindMember("extraXP"); xp != answer.MemberEnd()) {
        currencies->addXp(xp->value.GetInt());
    }
    // Follows "extraXP", so the claim is made with the added XP already counted.
    if (isTrue(answer, "xpRewardsClaimed")) currencies->claimReachedXpRewards();
    if (const auto offers = answer.FindMember("offers"); offers != answer.MemberEnd()) {
        grantOffers(offers->value);
    }

    // One save after the last change covers the whole answer, and the success alert comes after
    // it.
    save->setSavePending(true);
    save->save();
    report(kOkAlert);
}

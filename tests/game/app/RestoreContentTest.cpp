/*
 * Drives the restore of game content from a link: the link becomes an HTTPS request to a local
 * test server, and the JSON answer changes currencies, cards or the whole save. Most tests go
 * through restoreFrom, which shows the main menu to start the request, pumps the scheduler until
 * the answer is in, and shows the menu again to apply an answer that was kept. The outcome is read
 * from the pending alert, the currencies and the slot file. The restore object, the HTTP client
 * and the meta-game systems are singletons, so each test has to clear what it sets.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/HttpClient.h"
#include "engine/base/Scheduler.h"
#include "game/app/RestoreContent.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameRewards.h"
#include "game/save/GVSaveFiles.h"
#include "tests/game/app/TlsTestServer.h"
#include "tests/game/save/SaveTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class RestoreContentTest : public test::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        restore = RestoreContent::getInstance();
        restore->reset();
        save->setCurrentSlot(1);
        save->setSavePending(true);
        save->save();  // a slot file to back up
    }
    // The HTTP client outlives the test, so the CA file set by restoreFrom must not carry over:
    // the test with the untrusted server needs a client that was given none.
    void TearDown() override {
        engine::network::HttpClient::getInstance()->setSSLVerification("");
        restore->reset();
        SaveTest::TearDown();
    }

    // Runs the main thread's queue until the client is idle again.
    void waitUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::Director::getInstance()->getScheduler()->update(0.0f);
            // A stored answer ends the wait too, as it is applied when the main menu shows again,
            // which this loop does not do.
            if (!restore->isBusy() || restore->hasStoredAnswer()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Runs whatever was queued between the loop's last update and its check.
        engine::Director::getInstance()->getScheduler()->update(0.0f);
    }

    // Opens the game with a link to the server and lets the request run.
    void restoreFrom(TlsTestServer& server, const std::string& link = "velmora://CODE1?token=tok-9_Z") {
        // Set before the menu shows, because showing it starts the request, and the server's
        // self-signed certificate is accepted through this file.
        engine::network::HttpClient::getInstance()->setSSLVerification(server.caFile());
        restore->setEndpoint(server.baseUrl());
        restore->setPendingLink(link);
        restore->onMainMenuShown();
        waitUntilIdle();
        // The title screen shows again: a kept answer is applied now.
        restore->onMainMenuShown();
    }

    int coins() const { return GameCurrencies::getInstance()->getCoins(); }

    RestoreContent* restore = nullptr;
};

TEST_F(RestoreContentTest, ALinkBecomesARequestAndCoinsAreAddedAndSaved) {
    TlsTestServer server(200, R"({"extraCoins":500})");
    // With nothing pending beforehand, the 500 coins found in the slot file below come from a save
    // made by the restore itself.
    save->setSavePending(false);
    restoreFrom(server);
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /CODE1/tok-9_Z HTTP/1.1"});
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(restore->getPendingAlert(), "RESTORE_CONTENT_OK");
    EXPECT_FALSE(restore->isBusy());
    // Saved, and the slot as it was before is kept aside.
    EXPECT_FALSE(save->isSavePending());
    EXPECT_EQ(save->readSlot(1)["currencies"].asValueMap()["coins"].asInt(), 500);
    EXPECT_TRUE(GVSaveFiles::fileExists("slot_1.restore"));
}

TEST_F(RestoreContentTest, FailedOrRefusedAnswersChangeAndSaveNothing) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // The 404 carries a valid body, so the status alone refuses it. 5000000000 is beyond a 32-bit
    // int, whose largest value is 2147483647. The last case has 5 valid coins next to a bad offers
    // list and must still pay 0: an answer is checked as a whole before any of it is applied.
    const Case cases[] = {
        {"not found", 404, R"({"extraCoins":500})"},
        {"not an object", 200, R"([1,2])"},
        {"wrong type", 200, R"({"extraCoins":"500"})"},
        {"too large", 200, R"({"extraCoins":5000000000})"},
        {"offers not strings", 200, R"({"extraCoins":5,"offers":[3]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore->reset();
        const ValueMap slotBefore = save->readSlot(1);
        TlsTestServer server(c.status, c.body);
        restoreFrom(server);
        // The request did go out, so the refusal comes from the answer and not from the link.
        EXPECT_EQ(server.requestLines().size(), 1u);
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(GameCurrencies::getInstance()->getXp(), 0);
        EXPECT_EQ(restore->getPendingAlert(), "ERROR_RESTORE_CONTENT");
        EXPECT_FALSE(restore->isBusy());
        EXPECT_FALSE(save->isSavePending());
        EXPECT_TRUE(Value(save->readSlot(1)) == Value(slotBefore));
    }
}

TEST_F(RestoreContentTest, UnsafeLinksAreRefusedBeforeAnyRequest) {
    TlsTestServer server(200, R"({"extraCoins":500})", 0);
    const std::string tooLong(RestoreContent::kMaxLinkPartLength + 1, 'a');
    // The code and the token end up in the request's path, as in /CODE1/tok-9_Z, so a slash, a
    // second question mark, a percent sign or a line break would alter the request. The other
    // links lack a part, lack the slashes after the scheme, or have a code one character over the
    // limit.
    for (const std::string& link :
         {std::string("velmora://../x?token=t"), std::string("velmora://a?b?token=t"),
          std::string("velmora://a?token=t\r\nHost: evil"), std::string("velmora://a/b?token=t"),
          std::string("velmora://a?token=t%2F"), std::string("velmora://?token=t"),
          std::string("velmora://a?token="), std::string("velmora:a?token=t"),
          std::string("velmora://a"), "velmora://" + tooLong + "?token=t"}) {
        SCOPED_TRACE(link);
        restore->reset();
        restore->setEndpoint(server.baseUrl());
        restore->setPendingLink(link);
        // Called directly and without a wait: the refusal is there as soon as the call returns.
        restore->processPendingLink();
        EXPECT_FALSE(restore->isBusy());
        EXPECT_EQ(restore->getPendingAlert(), "ERROR_RESTORE_CONTENT");
        // A refused link is used up as well, so it is not tried again at the next menu.
        EXPECT_TRUE(restore->getPendingLink().empty());
    }
    EXPECT_TRUE(server.requestLines().empty());
}

TEST_F(RestoreContentTest, AServerTheClientDoesNotTrustIsAnError) {
    TlsTestServer server(200, R"({"extraCoins":500})");
    // Set up by hand, because restoreFrom would give the client the server's CA file.
    restore->setEndpoint(server.baseUrl());
    restore->setPendingLink("velmora://CODE?token=T");
    restore->onMainMenuShown();  // no CA file: the self-signed peer fails
    waitUntilIdle();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(restore->getPendingAlert(), "ERROR_RESTORE_CONTENT");
}

TEST_F(RestoreContentTest, AnswersThatApplyAreSavedAndReportedAsRestored) {
    struct Case {
        const char* name;
        const char* body;
        int coins;
        int xp;
    };
    // Each case starts from 70 coins and 10 XP. Deleting first gives 0 + 100 = 100 coins and 0 XP;
    // a deleteSavegame of 1 is not true, so 70 + 5 = 75; the negative amounts give 70 - 20 = 50
    // and 10 - 5 = 5. Text that is not JSON counts as an answer without keys, unlike the valid
    // array in the refused cases.
    const Case cases[] = {
        // A new game first, then the rest of the answer on top of it.
        {"delete, then coins", R"({"deleteSavegame":true,"extraCoins":100})", 100, 0},
        {"delete only when true", R"({"deleteSavegame":1,"extraCoins":5})", 75, 10},
        {"negative amounts are passed on", R"({"extraCoins":-20,"extraXP":-5})", 50, 5},
        {"not JSON: no key, still saved", R"({"extraCoins":)", 70, 10},
        {"empty object", "{}", 70, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore->reset();
        // Without this reset the amounts of one case would add to the next.
        save->resetSystems(false);
        GameCurrencies::getInstance()->addCoins(70);
        GameCurrencies::getInstance()->addXp(10);
        save->setSavePending(false);
        save->save();
        TlsTestServer server(200, c.body);
        restoreFrom(server);
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(GameCurrencies::getInstance()->getXp(), c.xp);
        EXPECT_EQ(restore->getPendingAlert(), "RESTORE_CONTENT_OK");
        EXPECT_FALSE(restore->isBusy());
        EXPECT_EQ(save->readSlot(1)["currencies"].asValueMap()["coins"].asInt(), c.coins);
    }
}

TEST_F(RestoreContentTest, OfferAmountListsAreClampedToTheUnlockedWorlds) {
    // One world unlocked (n = 1).
    GameRewards::getInstance()->setSettings(ValueMap{{"offers", Value(ValueMap{
        {"pack", Value(ValueMap{{"rewards", Value(ValueVector{
            Value(ValueMap{{"type", Value("coins")}, {"amount", Value(ValueVector{Value(10), Value(20)})}}),
            Value(ValueMap{{"type", Value("coins")}, {"amount", Value(ValueVector{})}}),
            Value(ValueMap{{"type", Value("plutonium")}, {"amount", Value(7)}}),
            Value(ValueMap{{"type", Value("card")}, {"card", Value("tesla")}}),
            Value(ValueMap{{"type", Value("card")}, {"rarity", Value("epic")}, {"amount", Value(3)}}),
            Value(ValueMap{{"type", Value("hat")}, {"amount", Value(9)}}),
        })}})}})}});
    // Both far from their next level, so the copies are kept as copies.
    const ValueMap farLevel{{"2", Value(ValueMap{{"xp", Value(100)}})}};
    // The dragon is the one epic card, so a reward that names just a rarity can be checked by
    // card.
    CardManager::getInstance()->setSettings(ValueMap{
        {"cards", Value(ValueMap{{"tesla", Value(ValueMap{{"rarity", Value("common")}})},
                                 {"dragon", Value(ValueMap{{"rarity", Value("epic")}})}})},
        {"cards_progression", Value(ValueMap{{"tesla", Value(farLevel)}, {"dragon", Value(farLevel)}})},
        {"cards_init_collection", Value(ValueVector{Value("tesla"), Value("dragon")})}});
    restore->applyAnswer(R"({"offers":["pack","unknown"]})");
    // One unlocked world picks the first amount, 10 and not 20, and the empty list adds nothing.
    // The card without an amount gives one copy, the epic reward gives three, and the unknown type
    // and the unknown offer are passed over without stopping the rest.
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 7);
    EXPECT_EQ(CardManager::getInstance()->getCardState("tesla")["xp"].asInt(), 1);
    EXPECT_EQ(CardManager::getInstance()->getCardState("dragon")["xp"].asInt(), 3);
    // Both managers are singletons, so the settings made here are taken out again for later tests.
    GameRewards::getInstance()->setSettings({});
    CardManager::getInstance()->setSettings({});
}

}  // namespace

/*
 * Logs each advertising callback under a fixed Objective-C style name and drops its arguments. The
 * failure to show a rewarded video and its close also queue a job on the Scheduler, which restores
 * the music and then dispatches custom events through the Director. No state is kept between
 * callbacks, so a close is handled the same way whether or not an open came before it.
 */
#include "game/app/AdsSystemIOS.h"

#include <functional>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "game/save/GameSave.h"
#include "game/sound/GVGameSoundEngine.h"

namespace {

void logCallback(const char* name) { engine::log("%s", name); }

// The work is queued and may run after the callback has returned, so it must not refer to the
// callback's locals or arguments. The two jobs queued below capture nothing.
void onMainThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// A video silences the music while it plays; when the player wants music
// it is switched back on. With the music option off the engine is left alone.
void restoreMusic() {
    // The option is read when the queued job runs, so a change made since the callback arrived
    // still counts.
    if (!GameSave::getInstance()->isMusicMuted()) GVGameSoundEngine::getInstance()->toggleMusic();
}

void post(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

}  // namespace

void AdsSystemIOS::rewardedVideoHasChangedAvailability(bool) {
    logCallback("-[AdsSystemIOS rewardedVideoHasChangedAvailability:]");
}

void AdsSystemIOS::rewardedVideoDidFailToShowWithError(const char*) {
    logCallback("-[AdsSystemIOS rewardedVideoDidFailToShowWithError:]");
    // The error text is not passed on: listeners learn only that showing failed.
    onMainThread([] {
        restoreMusic();
        post("vl_ad_error");
    });
}

void AdsSystemIOS::rewardedVideoDidOpen() {
    logCallback("-[AdsSystemIOS rewardedVideoDidOpen]");
}

void AdsSystemIOS::rewardedVideoDidClose() {
    logCallback("-[AdsSystemIOS rewardedVideoDidClose]");
    // One job holds all three steps, which fixes their order: the music first, then the closed
    // event, then the reward.
    onMainThread([] {
        restoreMusic();
        post("vl_ad_closed");
        post("vl_ad_reward");
    });
}

void AdsSystemIOS::rewardedVideoDidStart() { logCallback("-[AdsSystemIOS rewardedVideoDidStart]"); }

void AdsSystemIOS::rewardedVideoDidEnd() {
    // The end of playback grants nothing; the reward event is posted by the close alone.
    logCallback("-[AdsSystemIOS rewardedVideoDidEnd]");
}

void AdsSystemIOS::offerwallHasChangedAvailability(bool) {
    logCallback("-[AdsSystemIOS offerwallHasChangedAvailability:]");
}
void AdsSystemIOS::offerwallDidShow() { logCallback("-[AdsSystemIOS offerwallDidShow]"); }
void AdsSystemIOS::offerwallDidFailToShowWithError(const char*) {
    logCallback("-[AdsSystemIOS offerwallDidFailToShowWithError:]");
}
void AdsSystemIOS::offerwallDidClose() { logCallback("-[AdsSystemIOS offerwallDidClose]"); }
bool AdsSystemIOS::didReceiveOfferwallCredits(const void*) {
    logCallback("-[AdsSystemIOS didReceiveOfferwallCredits:]");
    // The pointer is never read, so null gives the same answer, and no balance changes here.
    return true;
}
void AdsSystemIOS::didFailToReceiveOfferwallCreditsWithError(const char*) {
    logCallback("-[AdsSystemIOS didFailToReceiveOfferwallCreditsWithError:]");
}
void AdsSystemIOS::interstitialDidLoad() { logCallback("-[AdsSystemIOS interstitialDidLoad]"); }
void AdsSystemIOS::interstitialDidFailToLoadWithError(const char*) {
    logCallback("-[AdsSystemIOS interstitialDidFailToLoadWithError:]");
}
void AdsSystemIOS::interstitialDidOpen() { logCallback("-[AdsSystemIOS interstitialDidOpen]"); }
void AdsSystemIOS::interstitialDidShow() { logCallback("-[AdsSystemIOS interstitialDidShow]"); }
void AdsSystemIOS::interstitialDidFailToShowWithError(const char*) {
    logCallback("-[AdsSystemIOS interstitialDidFailToShowWithError:]");
}
void AdsSystemIOS::didClickInterstitial() { logCallback("-[AdsSystemIOS didClickInterstitial]"); }
void AdsSystemIOS::interstitialDidClose() { logCallback("-[AdsSystemIOS interstitialDidClose]"); }
void AdsSystemIOS::bannerDidFailToLoadWithError(const char*) {
    logCallback("-[AdsSystemIOS bannerDidFailToLoadWithError:]");
}
void AdsSystemIOS::didClickBanner() { logCallback("-[AdsSystemIOS didClickBanner]"); }
void AdsSystemIOS::bannerWillPresentScreen() { logCallback("-[AdsSystemIOS bannerWillPresentScreen]"); }
void AdsSystemIOS::bannerDidDismissScreen() { logCallback("-[AdsSystemIOS bannerDidDismissScreen]"); }
void AdsSystemIOS::bannerWillLeaveApplication() {
    logCallback("-[AdsSystemIOS bannerWillLeaveApplication]");
}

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

void onMainThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// The video may have silenced the music: the music goes back to what the
// player chose, whatever state the video left it in.
void restoreMusic() {
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstance();
    if (sound->isMusicMuted() != GameSave::getInstance()->isMusicMuted()) sound->toggleMusic();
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
    videoCompleted_ = false;
    onMainThread([] {
        restoreMusic();
        post("vl_ad_error");
    });
}

void AdsSystemIOS::rewardedVideoDidOpen() {
    logCallback("-[AdsSystemIOS rewardedVideoDidOpen]");
    videoCompleted_ = false;
}

void AdsSystemIOS::rewardedVideoDidClose() {
    logCallback("-[AdsSystemIOS rewardedVideoDidClose]");
    const bool completed = videoCompleted_.exchange(false);
    onMainThread([completed] {
        restoreMusic();
        post("vl_ad_closed");
        // A video closed before its end earns nothing.
        if (completed) post("vl_ad_reward");
    });
}

void AdsSystemIOS::rewardedVideoDidStart() { logCallback("-[AdsSystemIOS rewardedVideoDidStart]"); }

void AdsSystemIOS::rewardedVideoDidEnd() {
    logCallback("-[AdsSystemIOS rewardedVideoDidEnd]");
    videoCompleted_ = true;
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

#pragma once

// Receives the callbacks of an advertising service: rewarded videos, an
// offer wall, interstitials and banners. No advertising service is part of
// the game, so each callback is only logged, except the two reactions the
// screens rely on: a rewarded video that failed to show ("vl_ad_error") and
// one that closed ("vl_ad_closed", then "vl_ad_reward": a closed video always
// counts as watched). Callbacks may come on any thread; the reactions run on
// the main thread in the next frame.
class AdsSystemIOS {
public:
    void initSDK() {}

    void rewardedVideoHasChangedAvailability(bool available);
    void rewardedVideoDidFailToShowWithError(const char* error);
    void rewardedVideoDidOpen();
    void rewardedVideoDidClose();
    void rewardedVideoDidStart();
    void rewardedVideoDidEnd();
    void offerwallHasChangedAvailability(bool available);
    void offerwallDidShow();
    void offerwallDidFailToShowWithError(const char* error);
    void offerwallDidClose();
    // Accepts the credits whatever they hold.
    bool didReceiveOfferwallCredits(const void* creditInfo);
    void didFailToReceiveOfferwallCreditsWithError(const char* error);
    void interstitialDidLoad();
    void interstitialDidFailToLoadWithError(const char* error);
    void interstitialDidOpen();
    void interstitialDidShow();
    void interstitialDidFailToShowWithError(const char* error);
    void didClickInterstitial();
    void interstitialDidClose();
    void bannerDidFailToLoadWithError(const char* error);
    void didClickBanner();
    void bannerWillPresentScreen();
    void bannerDidDismissScreen();
    void bannerWillLeaveApplication();
};

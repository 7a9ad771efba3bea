#pragma once

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"

// The bundle's cards, its deck in hand and its starting hero, for a test that
// plays the sample stages with the shipped hand; what earlier tests left in
// the card collection comes back when this goes.
class BundleCardsInHand {
public:
    BundleCardsInHand() {
        CardManager* cards = CardManager::getInstance();
        savedSettings_ = cards->getSettings();
        savedSection_ = cards->save();
        cards->resetCollection();
        const engine::ValueMap settings =
            engine::FileUtils::getInstance()->getValueMapFromFile("card_settings.plist");
        cards->setSettings(settings);
        cards->setDeck(settings.at("deck").asValueVector());
        cards->setEquippedHero("card_epic_mad_marc");
    }
    ~BundleCardsInHand() {
        CardManager::getInstance()->setSettings(savedSettings_);
        CardManager::getInstance()->load(savedSection_);
    }
    BundleCardsInHand(const BundleCardsInHand&) = delete;
    BundleCardsInHand& operator=(const BundleCardsInHand&) = delete;

private:
    engine::ValueMap savedSettings_;
    engine::ValueMap savedSection_;
};

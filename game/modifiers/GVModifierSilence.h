#pragma once

#include "game/modifiers/GVModifier.h"

// Silences the skills of its target while it lasts, and may hide the target
// meanwhile ("hide": "hide_delay" after the start, shown again "show_delay"
// after the duration ran out). Several silences stack on the target's
// silence count: each raises it once and lowers it once, so the skills speak
// again only when the last silence has gone.
class GVModifierSilence : public GVModifier {
public:
    // Tag of the delayed hiding of the target.
    static constexpr int kHideTag = 0x51e;

    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void customRemove() override;
    void remove() override;

    // Raises the target's silence count (silencing its skills when the count
    // leaves 0); at most once per modifier.
    void silenceTarget();
    bool isSilencing() const { return silencing; }

    // One share of `object`'s silence count, for every effect that silences
    // (an intimidation too): the skills go quiet as the count leaves 0 and
    // speak again only when it comes back to 0.
    static void raiseSilenceCount(GVGameObject* object);
    static void lowerSilenceCount(GVGameObject* object);
    const engine::ValueMap& getHideSettings() const { return hideSettings; }

protected:
    // Gives back this modifier's share of the silence count, once.
    void lowerSilence();

    engine::ValueMap hideSettings;
    // This modifier holds one unit of the target's silence count.
    bool silencing = false;
};

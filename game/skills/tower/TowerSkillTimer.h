#pragma once

namespace engine {
class Node;
}  // namespace engine

// A child node of a skill's owner that runs the skill's delayed calls. The
// owner's own actions are stopped whenever one of its skills starts; this
// node's are not, so a scheduled spawn or raise is never silently lost.
// Removed from the owner when the skill goes.
class TowerSkillTimer {
public:
    TowerSkillTimer() = default;
    TowerSkillTimer(const TowerSkillTimer&) = delete;
    TowerSkillTimer& operator=(const TowerSkillTimer&) = delete;
    ~TowerSkillTimer();

    void attachTo(engine::Node* owner);
    engine::Node* node() const { return timer; }

private:
    engine::Node* timer = nullptr;  // retained
};

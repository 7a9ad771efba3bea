#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVBullet;
class GVGameObject;
class GVTarget;

// Makes every bullet of the game from its record: the record's "type" picks
// the flight kind. Bouncing bullets go through a second table that only the
// kinds able to bounce are in.
class GVBulletFactory {
public:
    using Creator =
        std::function<GVBullet*(const engine::ValueMap&, engine::Vec2, GVTarget*, GVGameObject*, int)>;
    using BounceCreator =
        std::function<GVBullet*(const engine::ValueMap&, engine::Vec2, GVTarget*, GVGameObject*,
                                int, int, const std::vector<GVTarget*>&)>;

    static GVBulletFactory* getInstance();

    // An autoreleased bullet of the record's kind, or null for an unknown
    // kind or a record the kind refuses. A null target makes an idle bullet
    // that waits for `GVBullet::launch`. The caller parents the bullet.
    GVBullet* createBullet(const engine::ValueMap& record, const engine::Vec2& start,
                           GVTarget* target, GVGameObject* shooter, int level);
    // The same through the bouncing table, for the next bullet of a chain.
    GVBullet* createBulletWithBounce(const engine::ValueMap& record, const engine::Vec2& start,
                                     GVTarget* target, GVGameObject* shooter, int level,
                                     int bounceCount, const std::vector<GVTarget*>& hitTargets);

    // The kinds of each table, in registration order.
    std::vector<std::string> getKinds() const;
    std::vector<std::string> getBouncingKinds() const;

private:
    GVBulletFactory();
    void initTables();

    std::map<std::string, Creator> creators_;
    std::map<std::string, BounceCreator> bounceCreators_;
    std::vector<std::string> order_;
    std::vector<std::string> bounceOrder_;
};

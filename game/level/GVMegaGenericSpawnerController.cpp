/*
 * Runs the custom spawners of a stage from one data record. Initialisation places the record's
 * objects on their layers and keeps them in a list, while the spawner controllers are registered
 * by name from outside. A wave start or a named trigger looks up an event, whose entries each wait
 * out their delay and then set up the controllers of one group, with a placed object as owner if
 * the entry names one. All waiting is done by actions on this root, so stopping its actions
 * cancels whatever is still pending.
 */
#include <memory>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVSpawnerOwner.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

namespace {

// Pending set-ups of an event that activated placed object i carry this
// tag plus i.
constexpr int kObjectSetupTag = 600;

// An absent key and a key holding NONE both give null, so callers need a single test. The result
// points into the map and is valid only while that entry stays there.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr : &it->second;
}

}  // namespace

GVMegaGenericSpawnerController* GVMegaGenericSpawnerController::create(
    const engine::ValueMap& record) {
    return engine::initAndAutorelease(
        new GVMegaGenericSpawnerController(),
        [&record](GVMegaGenericSpawnerController* root) { return root->init(record); });
}

GVMegaGenericSpawnerController::~GVMegaGenericSpawnerController() {
    controllers_.clear();
    objects_.clear();
    runSpawnerSkills_.clear();
}

bool GVMegaGenericSpawnerController::init(const engine::ValueMap& record) {
    if (!initWithData(record, engine::Vec2::ZERO)) return false;
    // The scene ticks the root with its fixed steps.
    joinsUpdate = true;
    // Events and groups are looked up in this copy whenever a wave starts or a trigger fires, long
    // after the caller's record may be gone.
    record_ = record;
    const engine::Value* objects = find(record, "objects");
    // A record without objects is valid: its events can still set up controllers, just without an
    // owner.
    if (!objects || objects->getType() != engine::Value::Type::VECTOR) return true;
    const engine::ValueVector& list = objects->asValueVector();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].getType() != engine::Value::Type::MAP) {
            engine::log("Custom spawners: object %zu is not a map; skipped", i);
            continue;
        }
        engine::ValueMap entry = list[i].asValueMap();
        engine::ValueMap definition = GameSettings::getInstance()->resolveDefinition(entry, 0);
        definition["object_spawner_pos"] = engine::Value(static_cast<int>(i));
        const engine::Value* position = find(definition, "position");
        if (!position || position->getType() != engine::Value::Type::MAP) {
            engine::log("Custom spawners: object %zu has no \"position\"; skipped", i);
            continue;
        }
        const engine::ValueMap& point = position->asValueMap();
        const float x = point.count("x") ? point.at("x").asFloat() : 0.0f;
        const float y = point.count("y") ? point.at("y").asFloat() : 0.0f;
        GVGameObject* object = makeCommonObject(
            definition, engine::Vec2(x, y), nullptr, nullptr);
        if (!object) continue;
        const engine::Value* layerName = find(definition, "layer");
        const engine::Value* z = find(definition, "z");
        std::string name = layerName ? layerName->asString() : std::string();
        // A missing or empty layer name means "entities". If the layer is not found the object is
        // only logged, and still joins the list that events index.
        if (engine::Node* layer = GVUtils::getLayerByName(name.empty() ? "entities" : name)) {
            layer->addChild(object, z ? z->asInt() : 0);
        } else {
            engine::log("Custom spawners: no layer \"%s\" for object %zu", name.c_str(), i);
        }
        objects_.push_back(object);
    }
    return true;
}

void GVMegaGenericSpawnerController::update(float dt) {
    // A controller's spawn may register another one; tick a snapshot.
    GVRetainedList<GVGenericSpawnerProtocol> controllers;
    controllers.reserve(controllers_.size());
    for (auto& [name, controller] : controllers_) controllers.push_back(controller.get());
    for (GVGenericSpawnerProtocol* controller : controllers) controller->update(dt);
}

void GVMegaGenericSpawnerController::addSpawnerController(const std::string& name,
                                                          GVGenericSpawnerProtocol* controller) {
    if (!controller) return;
    // Registering a second controller under a name replaces the first, and groups that list the
    // name reach the new one from then on.
    controllers_[name].reset(controller);
}

GVGenericSpawnerProtocol* GVMegaGenericSpawnerController::getSpawnerController(
    const std::string& name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second.get();
}

void GVMegaGenericSpawnerController::onWaveStarted(int waveNumber) {
    // Wave numbers count from 1 here: the entities layer passes its index plus one, so the first
    // wave runs "wave1".
    runEvents("wave" + std::to_string(waveNumber), true);
}

void GVMegaGenericSpawnerController::runEvents(const std::string& name, bool reset) {
    const engine::Value* events = find(record_, "events");
    if (!events || events->getType() != engine::Value::Type::MAP) return;
    const engine::Value* event = find(events->asValueMap(), name.c_str());
    // Leaving here comes before the reset, so a wave that has no event list lets the spawners of
    // earlier waves run on.
    if (!event || event->getType() != engine::Value::Type::VECTOR) return;
    if (reset) {
        // Pending actions go first, both delayed entries and delayed set-ups, so that none of them
        // starts a controller again after its reset. Without a reset the new entries simply join
        // those still waiting.
        stopAllActions();
        for (auto& [controllerName, controller] : controllers_) controller->reset();
    }
    for (const engine::Value& value : event->asValueVector()) {
        if (value.getType() != engine::Value::Type::MAP) continue;
        // The callback below captures this copy, so the entry stays usable until its delay has
        // passed.
        const engine::ValueMap record = value.asValueMap();
        const engine::Value* delay = find(record, "delay");
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay ? delay->asFloat() : 0.0f),
            engine::CallFunc::create([this, record] { runEvent(record); })));
    }
}

void GVMegaGenericSpawnerController::runEvent(const engine::ValueMap& record) {
    const engine::Value* group = find(record, "group");
    const engine::Value* groups = find(record_, "groups");
    if (!group || !groups || groups->getType() != engine::Value::Type::MAP) {
        engine::log("Custom spawners: an event record names no known \"group\"; skipped");
        return;
    }
    const engine::Value* names = find(groups->asValueMap(), group->asString().c_str());
    if (!names || names->getType() != engine::Value::Type::VECTOR) {
        engine::log("Custom spawners: group \"%s\" is not listed; skipped",
                    group->asString().c_str());
        return;
    }
    const engine::Value* objectIndex = find(record, "object");
    GVGameObject* object = nullptr;
    // The object is optional, but a wrong index drops the whole entry: with 3 objects placed, 0 to
    // 2 are accepted and 3 is logged and skipped.
    if (objectIndex) {
        const int index = objectIndex->asInt();
        if (index < 0 || static_cast<size_t>(index) >= objects_.size()) {
            engine::log("Custom spawners: an event names object %d of %zu placed; skipped", index,
                        objects_.size());
            return;
        }
        object = objects_[static_cast<size_t>(index)];
    }
    const engine::Value* objectConfig = find(record, "object_config");
    const engine::ValueMap activation =
        objectConfig && objectConfig->getType() == engine::Value::Type::MAP
            ? objectConfig->asValueMap()
            : engine::ValueMap();
    // Without a filled "config" the entry only activates its object, and no controller is set up.
    const engine::Value* config = find(record, "config");
    const bool hasConfig = config && config->getType() == engine::Value::Type::MAP &&
                           !config->asValueMap().empty();
    for (const engine::Value& name : names->asValueVector()) {
        GVGenericSpawnerProtocol* controller = getSpawnerController(name.asString());
        if (!controller) continue;
        // The cast gives null both when no object was named and when the object is not a spawner
        // owner; the set-up then gets a delay of 0. Otherwise the owner's activation decides how
        // long the controller waits.
        GVSpawnerOwner* activated = dynamic_cast<GVSpawnerOwner*>(object);
        float delay = activated ? activated->activate(activation) : 0.0f;
        if (!hasConfig) continue;
        engine::ValueMap setup = config->asValueMap();
        // Unlike the controller, the owner is held weakly: an object that goes away during the
        // delay is not kept alive, and the set-up receives null for it.
        GVWeak<GVGameObject> owner = object;
        // The pending call holds the controller: the root may replace, and
        // so release, it under its name before the delay ends.
        controller->retain();
        // Copies of the callback share this one retain. The release comes when the last copy is
        // destroyed, so it also happens if the action is stopped before it fires.
        const std::shared_ptr<GVGenericSpawnerProtocol> held(
            controller, [](GVGenericSpawnerProtocol* c) { c->release(); });
        engine::Action* action = engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([held, setup, owner] {
                held->setup(setup, owner.get());
            }));
        // A set-up for object 2 gets tag 602; one without an object stays untagged.
        if (objectIndex) action->setTag(kObjectSetupTag + objectIndex->asInt());
        runAction(action);
    }
}

void GVMegaGenericSpawnerController::stopAll() {
    // Same order as the reset in runEvents, but nothing new is started; controllers stay
    // registered and a later event can set them up again.
    stopAllActions();
    for (auto& [name, controller] : controllers_) controller->reset();
}

void GVMegaGenericSpawnerController::addRunSpawnerSkill(engine::Ref* skill) {
    if (!skill) return;
    runSpawnerSkills_.push_back(skill);
}

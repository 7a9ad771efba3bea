#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

class GVExoSkeletonNode;
class GVNodeAnimatedByLayers;

// What the UI kit's actions need to know of a game object's body. Game
// objects live in the stage library, which builds on this one, so the
// stage library installs the look-ups at start-up instead of this
// library depending on it. Without them no node counts as a game object.
struct GVGameObjectBody {
    // The object's animation kind: 0 layered sprites, 4 skeleton node.
    int animationKind = -1;
    GVNodeAnimatedByLayers* layeredBody = nullptr;
    GVExoSkeletonNode* exoSkeleton = nullptr;
    // The object is marked removed from play: it may no longer take the
    // focus.
    bool removed = false;
    // The name focus navigation reports for the object: the display name of
    // its info data, or empty with `hasInfoData` false when it has none.
    // Filled only when asked for, as building the info data is not cheap.
    bool hasInfoData = false;
    std::string displayName;
};

class GVGameObjectHooks {
public:
    GVGameObjectHooks() = delete;

    // Answers whether the node is a game object and, when it is, fills in
    // its body.
    using BodyLookup = std::function<bool(engine::Node* node, GVGameObjectBody* body)>;
    // Fills in the display name of the object's info data.
    using NameLookup = std::function<void(engine::Node* gameObject, GVGameObjectBody* body)>;
    // Sets a float uniform everywhere the game object draws.
    using ShaderFloatSetter =
        std::function<void(engine::Node* gameObject, const std::string& name, float value)>;

    static void install(BodyLookup bodyLookup, ShaderFloatSetter shaderFloatSetter,
                        NameLookup nameLookup = nullptr);

    static bool findBody(engine::Node* node, GVGameObjectBody* body);
    // findBody, then the name of the object's info data.
    static bool findBodyAndName(engine::Node* node, GVGameObjectBody* body);
    static void setShaderFloat(engine::Node* gameObject, const std::string& name, float value);
};

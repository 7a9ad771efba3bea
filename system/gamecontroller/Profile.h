#pragma once

namespace gc {

class ControllerElement;

// The layout of a controller's elements. A change of any top-level element is
// reported once through the profile's own value-changed handler.
class Profile {
public:
    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

protected:
    Profile() = default;

    // Ties `element` to this profile so that its changes reach elementChanged.
    void adopt(ControllerElement& element);
    virtual void elementChanged(ControllerElement* element) = 0;

private:
    friend class ControllerElement;
};

}  // namespace gc

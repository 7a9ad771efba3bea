#pragma once

namespace gc {

class Profile;

// One input of a controller: a button, an axis or a direction pad. Elements
// belong to a profile; parts of a direction pad belong to the pad as well,
// which then reports their changes as one change of its own.
class ControllerElement {
public:
    virtual ~ControllerElement() = default;
    ControllerElement(const ControllerElement&) = delete;
    ControllerElement& operator=(const ControllerElement&) = delete;

    // True for elements that report a continuous range rather than on/off.
    bool isAnalog() const { return analog_; }
    // The element this one is a part of (a direction pad), or null.
    ControllerElement* collection() const { return collection_; }

protected:
    explicit ControllerElement(bool analog) : analog_(analog) {}

    // Called after the element's value changed and its own handler ran: a
    // top-level element tells its profile; a part waits for its collection.
    void reportChange();

private:
    friend class Profile;
    friend class DirectionPad;

    bool analog_;
    ControllerElement* collection_ = nullptr;
    Profile* profile_ = nullptr;
};

}  // namespace gc

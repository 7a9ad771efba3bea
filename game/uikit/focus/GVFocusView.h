#pragma once

#include <string>

// Marks a node as a focus view (a screen or pop-up whose subtree is searched
// for focus candidates). While disabled, the search skips the whole subtree;
// the focus controller enables it on push and disables it on pop.
class GVFocusView {
public:
    GVFocusView() = default;
    ~GVFocusView() = default;

    virtual std::string getFocusName() const;

    bool isEnabled() const { return enabled; }
    void enable() { enabled = true; }
    void disable() { enabled = false; }

private:
    bool enabled = true;
};

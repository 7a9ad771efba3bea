#pragma once

// What a path segment asks of a decoration that lights up while units are
// inside its stretch. Stage decorations implement it beside their node base,
// so a segment can tell a decoration from any other node of the same name.
class GVPathSegmentDecoration {
public:
    virtual ~GVPathSegmentDecoration() = default;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
};

#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Where the debug console sends its simulated touches. Main thread only.
namespace services {

// Takes touches as the platform view reports them: parallel arrays of
// `count` identifiers and points in view coordinates.
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    virtual void handleTouchesBegin(int count, intptr_t ids[], float xs[], float ys[]) = 0;
    virtual void handleTouchesMove(int count, intptr_t ids[], float xs[], float ys[]) = 0;
    virtual void handleTouchesEnd(int count, intptr_t ids[], float xs[], float ys[]) = 0;
};

// The receiver of the console's simulated touches (the view); null when
// there is none, and then simulated touches go nowhere.
TouchReceiver* touchReceiver();
void setTouchReceiver(TouchReceiver* receiver);

}  // namespace services
}  // namespace engine

#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "engine/base/InitAndAutorelease.h"
#include "engine/ui/ScrollView.h"

namespace scroll_test {

// A scroll view (or a class derived from it) whose touch samples read a
// clock the test sets, and whose auto-scroll state the test can read.
template <typename View>
class Clocked : public View {
public:
    static Clocked* create() { return engine::initAndAutorelease(new (std::nothrow) Clocked()); }

    int64_t now = 0;

    float autoScrollTotalTime() const { return this->autoScrollTotalTime_; }
    bool braking() const { return this->autoScrollBraking_; }
    // The events the view has fired, in order.
    std::vector<engine::ui::ScrollView::EventType> events;

    void recordEvents() {
        this->setScrollCallback(
            [this](engine::Ref*, engine::ui::ScrollView::EventType e) { events.push_back(e); });
    }
    size_t count(engine::ui::ScrollView::EventType e) const {
        size_t n = 0;
        for (auto seen : events) n += seen == e ? 1 : 0;
        return n;
    }

protected:
    int64_t currentTimeMillis() const override { return now; }
};

}  // namespace scroll_test

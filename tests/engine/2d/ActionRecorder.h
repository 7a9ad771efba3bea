#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace test {

// One call a composite made on a child action.
struct ActionEvent {
    std::string who;
    std::string what;  // "start", "update" or "stop"
    float t = 0.0f;    // the progress handed to "update"
};

using ActionLog = std::vector<ActionEvent>;

inline ActionEvent started(std::string who) {
    return {std::move(who), "start", 0.0f};
}
inline ActionEvent updated(std::string who, float t) {
    return {std::move(who), "update", t};
}
inline ActionEvent stopped(std::string who) {
    return {std::move(who), "stop", 0.0f};
}

inline void expectLog(const ActionLog& actual, const ActionLog& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << "events recorded";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].who, expected[i].who) << "event " << i;
        EXPECT_EQ(actual[i].what, expected[i].what) << "event " << i;
        EXPECT_NEAR(actual[i].t, expected[i].t, 1e-5f) << "event " << i;
    }
}

// An interval action that writes every start, update and stop to a log. Its
// reverse is named with a trailing "'".
class RecordingInterval : public engine::ActionInterval {
public:
    static RecordingInterval* create(std::string name, float duration, ActionLog* log) {
        auto* action = new RecordingInterval(std::move(name), log);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    RecordingInterval* clone() const override { return create(name_, duration_, log_); }
    RecordingInterval* reverse() const override { return create(name_ + "'", duration_, log_); }
    void startWithTarget(engine::Node* target) override {
        log_->push_back(started(name_));
        ActionInterval::startWithTarget(target);
    }
    void stop() override {
        log_->push_back(stopped(name_));
        ActionInterval::stop();
    }
    void update(float t) override { log_->push_back(updated(name_, t)); }

private:
    RecordingInterval(std::string name, ActionLog* log) : name_(std::move(name)), log_(log) {}

    std::string name_;
    ActionLog* log_;
};

// The instant counterpart: done once updated.
class RecordingInstant : public engine::ActionInstant {
public:
    static RecordingInstant* create(std::string name, ActionLog* log) {
        auto* action = new RecordingInstant(std::move(name), log);
        action->autorelease();
        return action;
    }

    RecordingInstant* clone() const override { return create(name_, log_); }
    RecordingInstant* reverse() const override { return create(name_ + "'", log_); }
    void startWithTarget(engine::Node* target) override {
        log_->push_back(started(name_));
        ActionInstant::startWithTarget(target);
    }
    void stop() override {
        log_->push_back(stopped(name_));
        ActionInstant::stop();
    }
    void update(float t) override {
        done_ = true;
        log_->push_back(updated(name_, t));
    }

private:
    RecordingInstant(std::string name, ActionLog* log) : name_(std::move(name)), log_(log) {}

    std::string name_;
    ActionLog* log_;
};

// Gives back every autoreleased object, the way the end of a frame does.
inline void drainPool() {
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Collects the lines `engine::log` writes while it is alive.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        engine::setLogForwarder([](const char* line) { lines().emplace_back(line); });
    }
    ~LogCapture() { engine::setLogForwarder(nullptr); }

    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    bool contains(const std::string& text) const {
        for (const auto& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// Composites only pass their target on; tests without a scene graph use this
// address, which nothing dereferences.
inline engine::Node* fakeTarget() {
    return reinterpret_cast<engine::Node*>(0x1000);
}

// Drains the autorelease pool after each test.
class ActionFixture : public ::testing::Test {
protected:
    void TearDown() override { drainPool(); }

    ActionLog log;
};

}  // namespace test

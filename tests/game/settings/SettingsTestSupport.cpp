/*
 * Captures forwarded log lines and compares value maps for the settings tests. Constructing a
 * LogCapture allocates one list held in a file-wide pointer and hands the engine a function that
 * appends to it; destroying it undoes both. As that pointer is shared, only one capture may exist
 * at a time.
 */
#include "tests/game/settings/SettingsTestSupport.h"

#include "engine/base/Log.h"

namespace engine {
void PrintTo(const Value& value, std::ostream* out) {
    *out << value.getDescription();
}
}  // namespace engine

namespace test {
namespace {

std::vector<std::string>* capturedLines = nullptr;

void captureLine(const char* line) {
    if (capturedLines != nullptr) capturedLines->push_back(line);
}

}  // namespace

LogCapture::LogCapture() {
    capturedLines = new std::vector<std::string>();
    engine::setLogForwarder(captureLine);
}

LogCapture::~LogCapture() {
    // Detach the forwarder first, so that no line can reach the list once it is deleted.
    engine::setLogForwarder(nullptr);
    delete capturedLines;
    capturedLines = nullptr;
}

const std::vector<std::string>& LogCapture::lines() const {
    return *capturedLines;
}

bool LogCapture::hasLineWith(const std::vector<std::string>& fragments) const {
    for (const std::string& line : *capturedLines) {
        bool all = true;
        for (const std::string& fragment : fragments) {
            // An empty fragment list matches the first line, but still gives false when nothing
            // was captured.
            all = all && line.find(fragment) != std::string::npos;
        }
        if (all) return true;
    }
    return false;
}

std::string describe(const engine::ValueMap& map) {
    return engine::Value(map).getDescription();
}

::testing::AssertionResult sameMap(const engine::ValueMap& expected,
                                   const engine::ValueMap& actual) {
    if (engine::Value(expected) == engine::Value(actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected:" << describe(expected) << "\nactual:" << describe(actual);
}

}  // namespace test

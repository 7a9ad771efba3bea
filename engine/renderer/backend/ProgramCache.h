#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class Program;

// The built-in programs by id, all built together on first use, and the
// programs the game registers under string keys.
class ProgramCache : public Ref {
public:
    // Makes the cache and builds every built-in program on the first call;
    // null while there is no device.
    static ProgramCache* getInstance();
    // Releases the cache with its built-in programs and the shader modules;
    // a later getInstance builds them again.
    static void destroyInstance();

    // The built-in program with that id, or null. The reference stays the
    // cache's; callers that keep the program retain it.
    static Program* getBuiltinProgram(ProgramType type);

    // Stores `program` under `key`, taking over the caller's reference; a
    // program stored there before is released.
    void addCustomProgram(const std::string& key, Program* program);
    // The program stored under `key`, or null.
    Program* getCustomProgram(const std::string& key) const;

    ~ProgramCache() override;

private:
    ProgramCache() = default;

    void addBuiltinPrograms();
    void addProgram(ProgramType type);
};

}  // namespace engine::backend

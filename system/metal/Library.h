#pragma once

#include <memory>
#include <string>

#include "system/metal/Object.h"

namespace mtl {

class Device;
class Function;

namespace detail {
struct CompiledShader;
}

// The result of compiling one translated shader source: it holds exactly one
// function, named by the source's header.
class Library : public Object {
public:
    Library(Ptr<Device> device, std::shared_ptr<const detail::CompiledShader> shader);
    ~Library() override;

    // Null when the library has no function of that name.
    Ptr<Function> newFunctionWithName(const std::string& name);
    Device* device() const { return device_.get(); }

private:
    Ptr<Device> device_;
    std::shared_ptr<const detail::CompiledShader> shader_;
};

}  // namespace mtl

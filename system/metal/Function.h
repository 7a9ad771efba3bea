#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;

namespace detail {
struct CompiledShader;
}

// One entry point of a library: a compiled GL shader stage and its interface
// (uniform layout, textures, vertex inputs) from the source's header.
class Function : public Object {
public:
    Function(Ptr<Device> device, std::shared_ptr<const detail::CompiledShader> shader);
    ~Function() override;

    const std::string& name() const;
    FunctionType functionType() const;
    Device* device() const { return device_.get(); }

    // Internal.
    const detail::CompiledShader& shader() const { return *shader_; }
    const std::shared_ptr<const detail::CompiledShader>& sharedShader() const { return shader_; }

private:
    Ptr<Device> device_;
    std::shared_ptr<const detail::CompiledShader> shader_;
};

}  // namespace mtl

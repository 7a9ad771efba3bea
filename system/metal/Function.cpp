/*
 * Gives access to one shader entry point, reading its name and stage from the compiled shader's
 * interface, which is shared with whoever else holds it.
 */
#include "system/metal/Function.h"

#include "system/metal/Device.h"
#include "system/metal/ShaderInterface.h"

namespace mtl {

Function::Function(Ptr<Device> device, std::shared_ptr<const detail::CompiledShader> shader)
    : device_(std::move(device)), shader_(std::move(shader)) {}

Function::~Function() = default;

const std::string& Function::name() const {
    return shader_->interface.entry;
}

FunctionType Function::functionType() const {
    return shader_->interface.stage;
}

}  // namespace mtl

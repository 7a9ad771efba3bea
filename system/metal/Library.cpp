/*
 * Creates a new Function on each successful lookup, all sharing the library's compiled shader; the
 * name must equal the interface's entry exactly, including case.
 */
#include "system/metal/Library.h"

#include "system/metal/Device.h"
#include "system/metal/Function.h"
#include "system/metal/ShaderInterface.h"

namespace mtl {

Library::Library(Ptr<Device> device, std::shared_ptr<const detail::CompiledShader> shader)
    : device_(std::move(device)), shader_(std::move(shader)) {}

Library::~Library() = default;

Ptr<Function> Library::newFunctionWithName(const std::string& name) {
    if (name != shader_->interface.entry) return nullptr;
    return makePtr<Function>(device_, shader_);
}

}  // namespace mtl

/*
 * Tags the command as a callback and runs its stored function when one is set.
 */
#include "engine/renderer/CallbackCommand.h"

namespace engine {

CallbackCommand::CallbackCommand() {
    type_ = Type::CALLBACK;
}

void CallbackCommand::init(float globalOrder) {
    globalOrder_ = globalOrder;
}

void CallbackCommand::execute() {
    if (func) func();
}

}  // namespace engine

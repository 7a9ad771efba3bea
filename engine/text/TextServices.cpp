/*
 * Forwards each call to the shared Director, asked afresh every time, so nothing is cached here.
 */
#include "engine/text/TextServices.h"

#include "engine/base/Director.h"

namespace engine::textServices {

float getContentScaleFactor() {
    return Director::getInstance()->getContentScaleFactor();
}

EventDispatcher* getEventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine::textServices

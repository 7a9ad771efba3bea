/*
 * Builds controller events in two forms: a key change, which counts as connected, and a connection
 * change with key code 0. An int or bool last argument picks the form.
 */
#include "engine/base/EventController.h"

namespace engine {

EventController::EventController(ControllerEventType type, Controller* controller, int keyCode)
    : Event(Type::GAME_CONTROLLER),
      controllerEventType_(type),
      controller_(controller),
      keyCode_(keyCode),
      isConnected_(true) {}

EventController::EventController(ControllerEventType type, Controller* controller, bool isConnected)
    : Event(Type::GAME_CONTROLLER),
      controllerEventType_(type),
      controller_(controller),
      keyCode_(0),
      isConnected_(isConnected) {}

}  // namespace engine

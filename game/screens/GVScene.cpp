/*
 * Defines the destructor of the screens' base, which releases nothing itself.
 */
#include "game/screens/GVScene.h"

GVScene::~GVScene() = default;

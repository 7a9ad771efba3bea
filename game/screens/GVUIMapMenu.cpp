/*
 * Builds the bare map menu and keeps the one lasting strong pointer behind its weak handles.
 */
#include "game/screens/GVUIMapMenu.h"

#include "engine/base/InitAndAutorelease.h"

GVUIMapMenu* GVUIMapMenu::create() { return engine::initAndAutorelease(new GVUIMapMenu()); }

GVUIMapMenu::GVUIMapMenu() : self_(std::make_shared<GVUIMapMenu* const>(this)) {}

GVUIMapMenu::~GVUIMapMenu() = default;

void GVUIMapMenu::onCoverTouch(engine::Touch* /*touch*/) { removeFromParent(); }

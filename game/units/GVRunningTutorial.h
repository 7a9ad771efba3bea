#pragma once

class GameTutorial;
class GVStage;

// The tutorial that has a say in the player's orders on `scene`: the
// tutorial when the stage runs it and it is active, else null.
GameTutorial* runningTutorial(GVStage* scene);

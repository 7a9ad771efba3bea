#pragma once

#include <functional>
#include <string>

// The map pop-ups' sounds, by name, through the game's sound engine. An
// observer installed in its place (a test's) hears every call instead.
namespace map_sounds {

struct Observer {
    std::function<int(const std::string& name)> play;
    std::function<void(int id)> stop;
};
// An empty observer gives the calls back to the sound engine.
void setObserver(Observer observer);

// The playing sound's id, or -1.
int play(const std::string& name);
void stop(int id);

}  // namespace map_sounds

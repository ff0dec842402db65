#pragma once
// One generated clip: its file name, whether the game loops it, what it is, and its samples.
#include "Synth.hpp"

#include <string>

namespace slipway::soundgen {

struct Clip {
    std::string name;  // file name without ".wav"
    bool loops = false;
    std::string description;
    Buffer samples;
};

std::vector<Clip> MakeEffects();
std::vector<Clip> MakeJingles();
std::vector<Clip> MakeMusic();

}  // namespace slipway::soundgen

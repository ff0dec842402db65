#pragma once
// The voices the music and jingles are written for: each renders one note into a fresh buffer
// (including its release), to be mixed wherever the note falls.
#include "Synth.hpp"

namespace slipway::soundgen {

// `note` is a MIDI note number, `seconds` the held length, `velocity` 0..1.
Buffer Bell(double note, double seconds, double velocity);
Buffer Pluck(double note, double seconds, double velocity);
Buffer Pad(double note, double seconds, double velocity);
Buffer Lead(double note, double seconds, double velocity);
Buffer Bass(double note, double seconds, double velocity);
Buffer Brass(double note, double seconds, double velocity);
Buffer Kick(double velocity);
Buffer Snare(double velocity, std::uint64_t seed);
Buffer HiHat(double velocity, std::uint64_t seed);

}  // namespace slipway::soundgen

#pragma once
// ClipReader: turns the text of a clip file (JSON, comments allowed) into an AnimationClip, logging
// every problem with the file name and JSON pointer and leaving the broken curve or event out.
//
//   { "name": "door_open",            // default: the file name without extension
//     "length": 2,                    // seconds; default: the last key or event time
//     "wrap": "once",                 // once | loop | pingPong | clampForever
//     "curves": [ { "path": "Door",   // descendant of the animated object; "" or absent: the object
//                   "property": "rotation.y",
//                   "interpolation": "linear",     // or "constant" (the default for active and bool)
//                   "keys": [[0, 0], [2, 90]] } ], // [time, value]; times in order; bools allowed
//     "events": [ { "time": 2, "method": "DoorOpened", "arg": 1 } ] }  // arg: int, float, bool, string
//
// Properties: position.x|y|z (local), rotation.x|y|z (local Euler degrees), scale.x|y|z,
// color.r|g|b|a (the first component of the target with a colour field named "color"), active, and
// Type.field for a float, int or bool field of a registered component type (Type.enabled switches it).
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.hpp"

namespace slipway {

class ClipReader {
public:
    static std::shared_ptr<AnimationClip> Read(std::string_view text, const std::string& file);
};

}  // namespace slipway

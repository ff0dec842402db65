#pragma once
// ContentValidator: checks every content file without running any component code (`slipway --validate`):
// the scenes of the build list and every prefab, resolved as the game builds them; and every asset file
// by its kind, through the loader the game uses (materials and what they name, clips, render textures,
// images, meshes, sounds, fonts). Every problem counts: a reader's own error lines (a loader that logs
// rather than reports) are gathered into the report too, so the summary counts all that was printed.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/LoadReport.hpp"

namespace slipway {

class ContentValidator {
public:
    // A check of a format the scene layer does not know (the input map, the game's own files). It reads
    // what it needs and reports or logs its errors; logged ones are counted.
    struct Check {
        std::string name;
        std::function<void(LoadReport&)> run;
    };
    // Uses Content::Root(); returns the number of files checked.
    static int ValidateAll(LoadReport& report, const std::vector<Check>& extra = {});
    // The asset kind a content file is checked as (an AssetLoaders type name), or "" for none.
    static std::string AssetTypeFor(const std::string& contentPath);
};

}  // namespace slipway

#pragma once
// ContentValidator: loads every scene of the build list and every prefab, resolves everything, and
// reports all errors without running any component code (`slipway --validate`).
#include "engine/content/LoadReport.hpp"

namespace slipway {

class ContentValidator {
public:
    // Uses Content::Root(); returns the number of files checked.
    static int ValidateAll(LoadReport& report);
};

}  // namespace slipway

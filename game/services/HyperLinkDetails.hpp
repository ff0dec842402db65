#pragma once
// HyperLinkDetails: a link as content describes it, a display name and an address.
#include <string>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

struct HyperLinkDetails {
    std::string hyperlinkName;
    std::string hyperlinkURL;

    static void Reflect(TypeBuilder<HyperLinkDetails>& b) {
        SLIPWAY_FIELD(b, hyperlinkName);
        SLIPWAY_FIELD(b, hyperlinkURL);
    }
};

}  // namespace slipway::game

#include "engine/core/Log.hpp"

int main() {
    slipway::Log::Info("slipway: engine skeleton");
    return 0;
}

#include "game/ui/InformationDisplay.hpp"

#include <random>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway::game {

namespace {
// One fixed-seed generator for the run, so a scripted run shows the same panels each time.
std::minstd_rand& PanelRandom() {
    static std::minstd_rand random(20240611u);
    return random;
}
}  // namespace

void InformationDisplay::Reflect(ComponentBuilder<InformationDisplay>&) {}

void InformationDisplay::OnEnable() {
    Object& self = GetObject();
    const size_t count = self.childCount();
    if (count == 0) {
        Log::Error("InformationDisplay on '{}': the object has no child panels to show", self.name());
        return;
    }
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    const size_t shown = pick(PanelRandom());
    for (size_t i = 0; i < count; ++i) self.GetChild(i)->SetActive(i == shown);
}

}  // namespace slipway::game

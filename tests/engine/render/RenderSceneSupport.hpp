#pragma once
// A world built from one of the render tests' fixture scene files, with the renderer's components and
// loaders registered and the fixture folder as the content root for the test's duration.
#include "engine/core/World.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {

struct FixtureScene {
    ScopedEngineContext context;  // first: made before the world, gone after it
    explicit FixtureScene(const std::string& file) {
        RegisterRenderComponents();
        Content::SetRoot(SLIPWAY_TEST_DATA_DIR);
        render::RenderSystem::SetScreenSize({320, 240});
        const auto text = Content::ReadText(file);
        EXPECT_TRUE(text) << file;
        report.logErrors = false;
        if (text) SceneLoader::LoadFromString(world, *text, file, report);
        for (const auto& e : report.Errors()) ADD_FAILURE() << e.ToString();
    }
    template <typename T>
    T* Find(const std::string& object) {
        Object* o = world.FindObject(object, true);
        EXPECT_TRUE(o) << object;
        return o ? o->GetComponent<T>() : nullptr;
    }
    render::RenderSystem& System() { return render::RenderSystem::For(world); }

    LoadReport report;
    World world;
};

}  // namespace slipway::test

// What the content costs a software rasteriser's 8 ms frame: triangles per machine and in the gameplay
// scene as a player sees it (the yard, one level's objects, one task of that level with the machines it
// shows), draw calls, and the memory the textures take at the low preset (512 px at most, RGBA8 with
// mips).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiTestSupport.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/services/AnalyticsInitialization.hpp"

using namespace slipway;
using namespace slipway::game::test;

namespace {

struct Cost {
    std::size_t triangles = 0;
    std::size_t draws = 0;
    Cost& operator+=(const Cost& o) {
        triangles += o.triangles;
        draws += o.draws;
        return *this;
    }
};

Cost Larger(const Cost& a, const Cost& b) {
    return a.triangles >= b.triangles ? a : b;
}

// The renderers on this object alone (switched-off renderers draw nothing).
Cost Own(const Object& o) {
    Cost c;
    std::vector<render::MeshRenderer*> renderers;
    o.GetComponents(renderers);
    for (render::MeshRenderer* r : renderers) {
        if (!r->Enabled()) continue;
        std::shared_ptr<Mesh> mesh =
            r->GetMesh() ? r->GetMesh() : RenderAssets::ResolveMesh(r->mesh, "budget");
        EXPECT_NE(mesh, nullptr) << "'" << o.name() << "' draws a mesh that does not load: " << r->mesh;
        if (!mesh) continue;
        c.triangles += mesh->Indices().size() / 3;
        c.draws += std::max<std::size_t>(1, mesh->SubMeshCount());
    }
    return c;
}

Cost Subtree(const Object& o) {
    Cost c = Own(o);
    for (size_t i = 0; i < o.childCount(); ++i) c += Subtree(*o.GetChild(i));
    return c;
}

bool IsTask(const Object& o) {
    for (const char* kind : {"PlayerMoveTask", "PickTask", "DropTask", "WeldTask", "PaintTask"})
        if (o.name().find(kind) != std::string::npos) return true;
    return false;
}

// A task shows its start point, either its during-task or its end-of-task group, and the machines it
// asks for (every other machine is hidden).
Cost TaskCost(const Object& task, const game::PlayerController* machines) {
    Cost c = Own(task);
    if (const auto* config = machines ? task.GetComponent<game::PlayerConfig>() : nullptr) {
        std::vector<const Object*> shown;
        auto show = [&](game::PlayerName name) {
            const Object* m = machines->getVehicle(name);
            if (m && std::find(shown.begin(), shown.end(), m) == shown.end()) shown.push_back(m);
        };
        show(config->playerVehicleConfig.m_vehicleName);
        for (const auto& v : config->activeVehicles) show(v.m_vehicleName);
        for (const Object* m : shown) c += Subtree(*m);
    }
    if (task.childCount() > 0) c += Subtree(*task.GetChild(0));
    Cost during, end;
    if (task.childCount() > 1) end = Subtree(*task.GetChild(1));
    if (task.childCount() > 2) during = Subtree(*task.GetChild(2));
    c += Larger(during, end);
    for (size_t i = 3; i < task.childCount(); ++i) c += Subtree(*task.GetChild(i));
    return c;
}

// A level shows its own objects, its characters and one task at a time.
Cost LevelCost(const Object& level, const game::PlayerController* machines) {
    Cost c = Own(level), task;
    for (size_t i = 0; i < level.childCount(); ++i) {
        const Object& child = *level.GetChild(i);
        if (IsTask(child))
            task = Larger(task, TaskCost(child, machines));
        else
            c += Subtree(child);
    }
    c += task;
    return c;
}

struct SceneCost {
    Cost worst;       // the scene with its most expensive level and task, and that task's machines
    Cost everything;  // the same with every machine shown at once
    Cost ship;        // the hull stages on the level objects, all together
    int worstLevel = 0;
};

SceneCost GameplayCost(const Object& levels, const game::PlayerController& machines,
                       const std::vector<Object*>& roots) {
    SceneCost out;
    Cost rest;
    std::vector<const Object*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (o == &levels || o == &machines.GetObject()) continue;
        rest += Own(*o);
        for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
    }
    Cost bare;  // the most expensive level without machines
    for (size_t i = 0; i < levels.childCount(); ++i) {
        bare = Larger(bare, LevelCost(*levels.GetChild(i), nullptr));
        const Cost level = LevelCost(*levels.GetChild(i), &machines);
        out.ship += Own(*levels.GetChild(i));
        if (level.triangles > out.worst.triangles) {
            out.worst = level;
            out.worstLevel = int(i) + 1;
        }
    }
    out.worst += rest;
    out.everything = rest;
    out.everything += bare;
    out.everything += Subtree(machines.GetObject());
    return out;
}

// Width and height from a PNG's header; false for anything else.
bool PngSize(const std::filesystem::path& path, std::uint32_t& w, std::uint32_t& h) {
    std::ifstream f(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    w = (std::uint32_t(b[16]) << 24) | (std::uint32_t(b[17]) << 16) | (std::uint32_t(b[18]) << 8) | b[19];
    h = (std::uint32_t(b[20]) << 24) | (std::uint32_t(b[21]) << 16) | (std::uint32_t(b[22]) << 8) | b[23];
    return true;
}

// RGBA8 with a full mip chain, each side capped at `cap` texels (halving keeps the aspect).
std::uint64_t TextureBytes(std::uint32_t w, std::uint32_t h, std::uint32_t cap) {
    while (w > cap || h > cap) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    std::uint64_t total = 0;
    for (;;) {
        total += std::uint64_t(w) * h * 4;
        if (w == 1 && h == 1) break;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return total;
}

constexpr std::size_t kMachineTriangles = 9000;
constexpr std::size_t kSceneTriangles = 120000;
// The yard's scenery is some sixty area nodes with one draw per material in each (about 260 draws
// together), so that every view and the shadow map cull it piece by piece: on the software rasteriser the
// draws this adds cost less than the triangles the culling saves.
constexpr std::size_t kSceneDraws = 400;
constexpr std::size_t kShipTriangles = 30000;
constexpr std::uint64_t kLowPresetTextureBytes = 48ull << 20;

struct ContentBudgetTest : UiTest {};

}  // namespace

TEST(ContentBudgetMathTest, TextureBytesCapsTheLargestSideAndCountsTheMipChain) {
    struct Case {
        std::uint32_t w, h, cap;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {1, 1, 512, 4},
        {2, 2, 512, (4 + 1) * 4},
        {1024, 1024, 512, 1398100},  // capped to 512: 4 * (512² + 256² + … + 1) = 4 * 349525
        {512, 512, 512, 1398100},
        {256, 64, 512, 4 * (256 * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 + 2 + 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(TextureBytes(c.w, c.h, c.cap), c.bytes) << c.w << "x" << c.h;
}

TEST_F(ContentBudgetTest, EveryMachineStaysUnderItsTriangleBudget) {
    const std::filesystem::path dir = std::filesystem::path(SLIPWAY_CONTENT_DIR) / "prefabs" / "machines";
    int machines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        World scratch;
        LoadReport report;
        Object* root = SceneLoader::InstantiatePrefab(
            scratch, "prefabs/machines/" + entry.path().filename().string(), nullptr, report);
        ASSERT_NE(root, nullptr) << entry.path();
        const Cost c = Subtree(*root);
        ++machines;
        EXPECT_LE(c.triangles, kMachineTriangles)
            << entry.path().filename() << ": " << c.triangles << " triangles";
        EXPECT_GT(c.triangles, 0u) << entry.path().filename() << " draws nothing";
        std::printf("machine %-28s %6zu triangles %3zu draws\n", entry.path().filename().string().c_str(),
                    c.triangles, c.draws);
    }
    EXPECT_GT(machines, 0);
}

TEST_F(ContentBudgetTest, TheGameplaySceneFitsTheFrameAtItsMostExpensiveLevel) {
    Layers::Load();
    world.CreateObject("Analytics").AddComponent<game::AnalyticsInitialization>();
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    Object* levels = world.FindByPath("GameController/LevelMode/Levels");
    Object* machineGroup = world.FindByPath("GameController/LevelMode/Machines");
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(machineGroup, nullptr);
    const auto* machines = machineGroup->GetComponent<game::PlayerController>();
    ASSERT_NE(machines, nullptr);
    std::vector<Object*> roots;
    for (size_t i = 0; i < world.rootCount(); ++i) roots.push_back(world.GetRoot(i));
    const SceneCost cost = GameplayCost(*levels, *machines, roots);
    std::printf(
        "gameplay scene: %zu triangles, %zu draws (level %d); with every machine %zu triangles, %zu "
        "draws; ship stages %zu triangles\n",
        cost.worst.triangles, cost.worst.draws, cost.worstLevel, cost.everything.triangles,
        cost.everything.draws, cost.ship.triangles);
    EXPECT_LE(cost.everything.triangles, kSceneTriangles);
    EXPECT_LE(cost.worst.draws, kSceneDraws) << "at level " << cost.worstLevel;
    EXPECT_LE(cost.ship.triangles, kShipTriangles);
}

TEST(ContentTextureBudgetTest, AllTexturesFitTheLowPresetsMemory) {
    std::uint64_t total = 0;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLIPWAY_CONTENT_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::uint32_t w = 0, h = 0;
        ASSERT_TRUE(PngSize(entry.path(), w, h)) << entry.path() << " is not a readable PNG";
        total += TextureBytes(w, h, 512);
        ++count;
    }
    std::printf("textures: %d files, %.1f MiB at the low preset\n", count, double(total) / (1 << 20));
    EXPECT_LE(total, kLowPresetTextureBytes);
}

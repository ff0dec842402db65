// Models in content: a MeshRenderer drawing a whole file or one node with the file's own materials
// (overridable per sub-mesh), the "model" field building objects from the node tree that JSON children
// merge into, fallbacks for bad files, and --validate counting a model's problems.
#include "engine/model/GltfTestFiles.hpp"

#include "engine/app/Application.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/components/Light.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/ContentValidator.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <gtest/gtest.h>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

// A crane: Base (a two-part mesh, paint and steel) with a child Hook (a one-part mesh) and a Cab
// without a mesh.
GltfFile Crane() {
    GltfFile f;
    const int a = f.Floats(Triangle(0, 0, 0, 1, 0, 0, 0, 1, 0), "VEC3", 3);
    const int b = f.Floats(Triangle(0, 0, 1, 1, 0, 1, 0, 1, 1), "VEC3", 3);
    f.doc["materials"] = {
        {{"name", "crane_paint"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
        {{"name", "crane_steel"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}}};
    const int base = f.Mesh({{{"attributes", {{"POSITION", a}}}, {"material", 0}},
                             {{"attributes", {{"POSITION", b}}}, {"material", 1}}});
    const int hook = f.Mesh({{{"attributes", {{"POSITION", b}}}, {"material", 1}}});
    const int hookNode = f.Node({{"name", "Hook"}, {"mesh", hook}, {"translation", {0, 4, 2}}});
    const int cab = f.Node({{"name", "Cab"}, {"translation", {1, 0, 0}}});
    f.Node({{"name", "Base"}, {"mesh", base}, {"children", {hookNode, cab}}});
    f.Scene({2});
    return f;
}

class ModelScene : public ::testing::Test {
protected:
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterEngineComponents();
        Content::SetRoot(content.root.string());
        content.Write("models/crane.glb", Crane().Glb());
        report.logErrors = false;
    }
    void Load(const std::string& text) {
        SceneLoader::LoadFromString(world, text, "scenes/test.json", report);
    }
    std::string Errors() const {
        std::string s;
        for (const auto& e : report.Errors()) s += e.ToString() + "\n";
        return s;
    }
    ScratchContent content{"model-scene"};
    LoadReport report;
    World world;
};

TEST_F(ModelScene, AMeshRendererDrawsTheFilesOwnMaterialsUnlessTheListOverridesThem) {
    content.Write("materials/green.json", R"({ "color": "#00ff00" })");
    Load(R"({ "objects": [
        { "name": "Whole", "components": [ { "type": "MeshRenderer", "mesh": "models/crane.glb" } ] },
        { "name": "Overridden", "components": [ { "type": "MeshRenderer", "mesh": "models/crane.glb",
                                                  "materials": ["materials/green.json"] } ] },
        { "name": "HookOnly", "components": [ { "type": "MeshRenderer", "mesh": "models/crane.glb#Hook" } ] } ] })");
    EXPECT_TRUE(report.Ok()) << Errors();

    auto* whole = world.FindObject("Whole")->GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(whole->GetMesh());
    // Base's two parts and Hook's one, flattened with the hook moved where its node puts it.
    ASSERT_EQ(whole->GetMesh()->SubMeshCount(), 3u);
    EXPECT_NEAR(whole->GetMesh()->LocalBounds().max.y, 5.0f, 1e-5f);
    auto draw = whole->DrawMaterials();
    ASSERT_EQ(draw.size(), 3u);
    EXPECT_EQ(draw[0]->name, "crane_paint");
    EXPECT_EQ(draw[1]->name, "crane_steel");
    EXPECT_EQ(draw[2]->name, "crane_steel");

    auto* overridden = world.FindObject("Overridden")->GetComponent<render::MeshRenderer>();
    draw = overridden->DrawMaterials();
    ASSERT_EQ(draw.size(), 3u);
    EXPECT_EQ(draw[0]->color, glm::vec4(0, 1, 0, 1));  // the list's entry wins for sub-mesh 0
    EXPECT_EQ(draw[1]->name, "crane_steel");           // the rest keep the file's

    auto* hook = world.FindObject("HookOnly")->GetComponent<render::MeshRenderer>();
    ASSERT_EQ(hook->GetMesh()->SubMeshCount(), 1u);
    // Its own frame: the node's move is not applied.
    EXPECT_NEAR(hook->GetMesh()->LocalBounds().max.y, 1.0f, 1e-5f);
    // All three share one read of the file, and each mesh's name finds it again.
    EXPECT_EQ(whole->GetMesh()->SubMeshes()[1].material, hook->GetMesh()->SubMeshes()[0].material);
    EXPECT_EQ(hook->GetMesh()->Name(), "models/crane.glb#Hook");
    EXPECT_EQ(whole->GetMesh()->Name(), "models/crane.glb");
    EXPECT_EQ(RenderAssets::ResolveMesh(hook->GetMesh()->Name(), "test"), hook->GetMesh());
}

TEST_F(ModelScene, BadModelsLogOnceAndShowAMagentaBox) {
    content.Write("models/junk.glb", "not a model");
    LogCapture log;
    Load(R"({ "objects": [
        { "name": "Missing", "components": [ { "type": "MeshRenderer", "mesh": "models/none.glb" } ] },
        { "name": "Junk", "components": [ { "type": "MeshRenderer", "mesh": "models/junk.glb" } ] },
        { "name": "NoNode", "components": [ { "type": "MeshRenderer", "mesh": "models/crane.glb#Boom" } ] } ] })");
    for (const char* name : {"Missing", "Junk", "NoNode"}) {
        auto* r = world.FindObject(name)->GetComponent<render::MeshRenderer>();
        ASSERT_TRUE(r->GetMesh()) << name;
        ASSERT_EQ(r->DrawMaterials().size(), 1u) << name;
        EXPECT_EQ(r->DrawMaterials()[0]->color, glm::vec4(1, 0, 1, 1)) << name;
        EXPECT_NEAR(r->GetMesh()->LocalBounds().max.x, 0.5f, 1e-5f) << name;
    }
    EXPECT_EQ(log.Count("models/none.glb"), 1u);
    EXPECT_EQ(log.Count("models/junk.glb: not a readable glTF 2.0 file"), 1u);
    EXPECT_EQ(log.Count("models/crane.glb: no node named 'Boom'"), 1u);
}

TEST_F(ModelScene, TheModelFieldBuildsTheNodeTreeAndJsonChildrenMergeIntoNodes) {
    Load(
        R"({ "objects": [ { "name": "Crane", "position": [10, 0, 0], "model": "models/crane.glb", "children": [
        { "name": "Base", "children": [
            { "name": "Hook", "id": "hook", "position": [0, 3, 0],
              "components": [ { "type": "Light", "intensity": 2.5 },
                              { "type": "MeshRenderer", "castShadows": false } ] },
            { "name": "Rope" } ] },
        { "name": "Sign", "components": [ { "type": "MeshRenderer", "mesh": "box" } ] } ] } ] })");
    EXPECT_TRUE(report.Ok()) << Errors();
    Object* crane = world.FindObject("Crane");
    ASSERT_TRUE(crane);
    ASSERT_EQ(crane->childCount(), 2u);  // the model's Base, and Sign added beside it
    Object* base = crane->Find("Base");
    ASSERT_TRUE(base);
    EXPECT_EQ(crane->Find("Sign")->GetComponent<render::MeshRenderer>()->mesh, "box");
    ASSERT_EQ(base->childCount(), 3u);  // Hook and Cab from the model, Rope from the JSON
    EXPECT_EQ(base->GetComponent<render::MeshRenderer>()->mesh, "models/crane.glb#Base");

    Object* hook = base->Find("Hook");
    ASSERT_TRUE(hook);
    // One renderer: the JSON's fields went onto the node's own; the light was added; the JSON position wins.
    std::vector<render::MeshRenderer*> renderers;
    hook->GetComponents(renderers);
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->mesh, "models/crane.glb#Hook");
    EXPECT_FALSE(renderers[0]->castShadows);
    ASSERT_TRUE(hook->GetComponent<render::Light>());
    EXPECT_FLOAT_EQ(hook->GetComponent<render::Light>()->intensity, 2.5f);
    EXPECT_EQ(hook->transform().localPosition(), glm::vec3(0, 3, 0));
    // The node without a mesh has no renderer, and keeps the model's (mirrored) pose.
    Object* cab = base->Find("Cab");
    ASSERT_TRUE(cab);
    EXPECT_FALSE(cab->GetComponent<render::MeshRenderer>());
    EXPECT_EQ(cab->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(base->Find("Rope"));
}

TEST_F(ModelScene, AModelFieldThatCannotBeReadNamesTheFieldAndLeavesABox) {
    Load(R"({ "objects": [ { "name": "Ghost", "model": "models/ghost.glb" },
                           { "name": "Typo", "model": "models/crane.obj" } ] })");
    ASSERT_EQ(report.Errors().size(), 2u) << Errors();
    EXPECT_EQ(report.Errors()[0].pointer, "/objects/0/model");
    EXPECT_NE(report.Errors()[0].message.find("model 'models/ghost.glb' could not be read"),
              std::string::npos);
    EXPECT_EQ(report.Errors()[1].pointer, "/objects/1/model");
    Object* ghost = world.FindObject("Ghost");
    ASSERT_EQ(ghost->childCount(), 1u);
    auto* box = ghost->GetChild(0)->GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(box && box->GetMesh());
    EXPECT_EQ(box->DrawMaterials()[0]->color, glm::vec4(1, 0, 1, 1));
}

TEST_F(ModelScene, ValidateReadsEveryReferencedModelAndCountsItsErrors) {
    GltfFile broken = Crane();
    broken.doc["meshes"][1]["primitives"][0]["indices"] =
        broken.Accessor(broken.View(std::vector<std::uint16_t>{0, 1, 9}), 5123, 3, "SCALAR");
    content.Write("models/broken.glb", broken.Glb());
    content.Write("build.json", R"({ "scenes": ["scenes/yard.json"] })");
    content.Write("scenes/yard.json", R"({ "objects": [
        { "name": "A", "model": "models/crane.glb" },
        { "name": "B", "components": [ { "type": "MeshRenderer", "mesh": "models/broken.glb#Hook" } ] } ] })");
    content.Write("prefabs/thing.json", R"({ "root": { "name": "T", "children": [
        { "name": "C", "components": [ { "type": "MeshRenderer", "mesh": "models/broken.glb" } ] },
        { "name": "D", "components": [ { "type": "MeshRenderer", "mesh": "models/crane.glb#Nope" } ] } ] } })");
    LoadReport validation;
    validation.logErrors = false;
    EXPECT_EQ(ContentValidator::ValidateAll(validation), 4);  // the scene, the prefab and the two model files
    std::vector<std::string> lines;
    for (const auto& e : validation.Errors()) lines.push_back(e.ToString());
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    // The broken index once (at the first field naming the file), which leaves Hook without a mesh to
    // draw, and the missing node; the good model and the second use of the broken one add nothing.
    ASSERT_EQ(lines.size(), 3u) << all;
    EXPECT_NE(lines[0].find("scenes/yard.json:/objects/1/components/0/mesh: model "
                            "models/broken.glb:/meshes/1/primitives/0/indices: index 9"),
              std::string::npos)
        << all;
    EXPECT_NE(
        lines[1].find(
            "scenes/yard.json:/objects/1/components/0/mesh: model models/broken.glb has no node 'Hook'"),
        std::string::npos)
        << all;
    EXPECT_NE(lines[2].find("prefabs/thing.json:/root/children/1/components/0/mesh: model models/crane.glb "
                            "has no node 'Nope'"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace slipway::test

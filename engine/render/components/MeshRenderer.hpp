#pragma once
// MeshRenderer: draws a mesh at its object's pose: a built-in primitive by name, an OBJ file or a glTF
// model, with one material per sub-mesh, shared with every other user of the material file or instanced
// for this object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace slipway::render {

class MeshRenderer : public Component {
public:
    // "box", "cylinder", "sphere", "capsule", "plane", "quad", a content path to an OBJ file, or a model:
    // "models/x.glb" (the whole file in this object's frame) or "models/x.glb#Node" (that node's mesh in
    // its own frame).
    std::string mesh;
    // In sub-mesh order, overriding the model's own materials; past the end of the list a sub-mesh draws
    // its file's material, and one without either is not drawn. An empty entry draws magenta.
    std::vector<Asset<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    static void Reflect(ComponentBuilder<MeshRenderer>& b);

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> m);
    // By name or path, like the field; an unknown one logs and draws nothing.
    void SetMeshName(const std::string& nameOrPath);

    size_t MaterialCount() const { return materials.size(); }
    // The material as loaded, shared with every renderer using the same file; changing it changes them all.
    Material* SharedMaterial(size_t index = 0) const;
    void SetSharedMaterial(size_t index, std::shared_ptr<Material> material);
    // This object's own copy, made on first use; changing it changes this renderer only. Null when there
    // is no material at `index`.
    Material* InstanceMaterial(size_t index = 0);

    // What the renderer draws with this frame, one entry per material (null: the error material). Read
    // afresh every frame, so materials set in code show at once.
    std::span<const Material* const> DrawMaterials() {
        RefreshDrawList();
        return m_draw;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshDrawList();

    std::shared_ptr<Mesh> m_mesh;
    std::vector<std::shared_ptr<Material>> m_instances;  // per index, null while shared
    std::vector<const Material*> m_draw;
};

}  // namespace slipway::render

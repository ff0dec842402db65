#include "engine/model/Model.hpp"

namespace slipway {

int Model::FindNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

ModelTreeInfo Model::Tree() const {
    ModelTreeInfo tree;
    // Node trees are checked for loops when read, so this recursion ends.
    auto fill = [this](auto& self, int index, ModelNodeInfo& out) -> void {
        const ModelNode& n = nodes[size_t(index)];
        out.name = n.name;
        out.position = n.position;
        out.rotation = n.rotation;
        out.scale = n.scale;
        out.hasMesh = n.mesh >= 0 && meshes[size_t(n.mesh)] && !meshes[size_t(n.mesh)]->Empty();
        for (int c : n.children) self(self, c, out.children.emplace_back());
    };
    for (int r : roots) fill(fill, r, tree.roots.emplace_back());
    return tree;
}

}  // namespace slipway

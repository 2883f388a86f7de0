#pragma once

#include "engine/graphics/meshes/mesh_builder.h"

struct aiNode;
struct aiScene;

namespace Zuverida {

/// The importer splits a node's mesh by material; this makes it one again. Nothing for a node without triangles, with
/// a larger polygon, or with a position that is no number.
std::optional<MeshSource> MergeNodeMeshes(const aiScene& scene, const aiNode& node);

}  // namespace Zuverida

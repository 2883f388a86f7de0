#pragma once

#include "engine/base/bytes.h"
#include "engine/graphics/meshes/mesh_model.h"

#include <optional>
#include <string>

/// Reads model files: FBX, Collada, OBJ, 3DS and DXF.
namespace Zuverida::FBX {

/// One part for each node whose polygons are all triangles, depth first, and not yet optimised. Positions and texture
/// coordinates are taken as the meshes hold them: the nodes' transforms do not apply.
///
/// `sourcePath` says which type of file `content` is, and names the parts that have no name. The only file ever
/// opened is the material library of an OBJ file, in the folder of `sourcePath`.
/// `least` are the settings of a model that this one joins in a list: each part gets at least as many sets of each kind
/// as they give.
/// @return nothing for a file that cannot be read or has no such node.
std::optional<MESH_MODEL> ImportModel(ByteView content, const std::string& sourcePath,
                                      const MeshImportSettings& least = {});

}  // namespace Zuverida::FBX

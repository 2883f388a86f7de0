#pragma once

// Model files into a list and out of it again, and the textures that they name. None of this records an undo step.

#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/pictures/picture_list.h"

#include <QString>

#include <span>

namespace Zuverida {

class CMaterial;

/// Imports a model file and inserts it among the list's own frames.
/// False, after a message and with the list unchanged, for a file that is missing or has no triangles.
bool AddModelFile(CMeshListLib& list, const QString& path, int index = CListLib::kDefaultIndex);

/// Writes the files that the models were made from. It asks once if that replaces files, and reports failures.
bool WriteModelFiles(const CMeshListLib& list, const QString& path);
/// The same after asking where.
bool SaveModelFiles(const CMeshListLib& list);
/// Writes the file of the current model, after asking where. It asks before it replaces a file, and reports a failure.
bool SaveCurrentModelFile(const CMeshListLib& list);

/// A list of one frame for each texture that the models name, loaded from `folder` (which ends in a separator). The
/// frame of a texture that is not there has its name and no bytes. None at all when no texture was found.
std::vector<CPictureListLib> CollectTextureLists(const CMeshListLib& models, const QString& folder);

/// Gives `material` a layer for each texture of each material slot that `textures` has the picture of. The pictures
/// go into `manager`, and the layers of one slot are drawn in one pass. No layer is added twice.
void AddTextureTracks(const CMeshListLib& models, CMaterial& material, std::span<const CPictureListLib> textures,
                      CManager& manager);

/// One item for each material slot. Those of slots whose vertices came with colours show these colours.
COLOR_SET_LIST BuildColorSets(const CMeshListLib& models);

}  // namespace Zuverida

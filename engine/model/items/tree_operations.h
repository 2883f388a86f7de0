#pragma once

// What is done to, or asked of, everything below a folder.

#include <string>
#include <vector>

namespace Zuverida {

class CFolder;
class CItem2;
class CListLib;
class CMaterial;
class CParticlesLib;
class ShapeSourceProvider;

/// The particle types of every emitter.
std::vector<CParticlesLib*> ListParticlesTypes(const CFolder& root);

/// What one item holds that can refer to the resources of a file. That of a folder's children is not included.
struct ItemContents {
    explicit ItemContents(CItem2& item);

    std::vector<CParticlesLib*> types;  ///< those of the levels of detail too
    std::vector<CMaterial*> materials;  ///< the own ones of the types and of the model
    std::vector<CListLib*> lists;       ///< the background and the models; not the layers of materials

private:
    void Add(CItem2& item);
};

/// Paths such as "fires/torch" of items that have the name of an earlier sibling, `limit` at most.
/// Hosts find items by path, and could not reach these.
std::vector<std::string> FindDuplicateNames(const CFolder& root, std::size_t limit);

/// Has the current shape of every emitter and particle type prepare its source, unless it has.
void ResetAllShapes(const CFolder& root, const ShapeSourceProvider* provider);

/// The smallest alpha threshold that a picture of a particle type was trimmed with; 255 when none was.
int GetMinPictureFormat(const CFolder& root);
/// Trims the pictures of all particle types with that threshold, unless they are trimmed harder, and cuts the dark
/// borders from the pictures of emitter shapes that still have them.
void TrimPictures(const CFolder& root, int threshold);

/// Adds `offset` to every icon index.
void ShiftResourceOffsets(const CFolder& root, int offset);

/// Brings the Bezier handles of all tracks, curves, particle paths and own materials to another scale. No path changes
/// shape.
void ApplyHandleScale(const CFolder& root, float handleScale);

/// Makes every level of detail, camera choice and event that names `item` name `newId` instead.
void ReplaceItemReferences(const CFolder& root, const CItem2& item, int newId);
/// The same for the child types and the events that name `type`.
void ReplaceParticlesReferences(const CFolder& root, const CParticlesLib& type, int newKey);

}  // namespace Zuverida

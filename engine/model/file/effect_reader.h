#pragma once

#include "engine/model/file/effect_header.h"
#include "engine/model/file/file_base.h"
#include "engine/model/file/item_sections.h"
#include "engine/model/file/name_index.h"

#include <functional>

namespace Zuverida {

class CCamera;
class CDoruvStream;
class CObstacle;
class CWind;
struct CTreePath;
enum class ItemKind : std::uint8_t;

/// An effect file as the libraries read it: opening takes the header, the name index and the resources, and each item
/// is fetched from its place when it is wanted. Data that only the editor uses is dropped.
///
/// The reader keeps no stream: every call is given one on the same file, in read mode. A damaged file is never an
/// exception here.
class EffectFileReader : public CDoruvFileBase {
public:
    /// Answers the resources of an earlier file with this identity, or null.
    using ResourceLookup = std::function<std::shared_ptr<EffectResources>(std::uint32_t identity)>;

    EffectFileReader();

    /// Resources that `findShared` has are not read again, but for the shader folders. A failure changes nothing.
    OpenResult Open(CDoruvStream& stream, const ResourceLookup& findShared = {});

    const PTC_HEADER& Header() const { return header; }
    NameIndex& Index() { return index; }
    const NameIndex& Index() const { return index; }

    // Each call reads a new item, which lies in no folder and links into `ShareResources()`. Null when its record is
    // damaged.

    /// A folder comes with everything below it.
    std::shared_ptr<CItem2> ReadItem(CDoruvStream& stream, const EmitterAT& entry) const;
    /// The target of an event. Also null when the file does not hold it.
    std::shared_ptr<CObstacle> ReadObstacle(CDoruvStream& stream, const CTreePath& target) const;
    std::shared_ptr<CWind> ReadWind(CDoruvStream& stream, const CTreePath& target) const;
    /// In the order of the tree, without those that are damaged.
    std::vector<std::shared_ptr<CCamera>> ReadCameras(CDoruvStream& stream) const;

private:
    OpenResult Read(CDoruvStream& stream, const ResourceLookup& findShared);
    std::shared_ptr<CItem2> ReadItemAt(CDoruvStream& stream, int position, ItemKind kind) const;
    std::shared_ptr<CItem2> ReadPhysicsItem(CDoruvStream& stream, const CTreePath& target, ItemKind kind) const;

    PTC_HEADER header;
    NameIndex index;
    CPhysicFileData physics;
    CCameraFileData cameras;
};

}  // namespace Zuverida

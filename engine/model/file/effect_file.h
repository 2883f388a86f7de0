#pragma once

#include "engine/model/file/effect_header.h"
#include "engine/model/file/file_base.h"
#include "engine/model/file/tree_icons.h"
#include "engine/model/items/folder.h"

#include <functional>
#include <optional>

namespace Zuverida {

class CGraphicsText;

/// The meta data that new folders, emitters and particle types start with.
struct MetaTemplates {
    CMetaList folder;
    CMetaList emitter;
    CMetaList particlesType;

    /// Reading a file that has none leaves them as they are.
    void Serialize(Archive& archive);
};

/// What goes into a file. The defaults are an ordinary save, which loses nothing.
struct SaveOptions {
    /// When set, the file holds this item alone, with all below it and only the resources and icons that they use.
    CItem2* only = nullptr;

    bool writeIcons = true;
    /// Without it, the file holds no pictures, backgrounds or model textures.
    bool writePictures = true;
    /// Without it, graphics items hidden from hosts, the backgrounds of scenes and unused resources are left out.
    bool keepAllGraphics = true;
    /// These three are those of `ArchiveContext`.
    bool writeSourceFiles = true;
    bool writeLevelData = true;
    bool exporting = false;
    StaticAtlases atlases;

    /// Draws a text item for hosts, in white on black; nothing when it cannot. Without one, a text keeps the picture
    /// that it was opened with.
    std::function<std::optional<Filer>(const CGraphicsText&)> renderText;

    /// The smallest file that a host can play.
    static SaveOptions Release(bool withPictures);
};

struct [[nodiscard]] SaveResult {
    std::string error;  ///< empty on success

    explicit operator bool() const { return error.empty(); }
};

/// The content of a file object at one moment. It shares stored pictures and models with the object, so it is cheap to
/// take and to keep. Snapshots of an object that did not change in between are equal.
struct EffectSnapshot {
    Bytes bytes;
    SharedBlocks blocks;

    bool operator==(const EffectSnapshot&) const = default;
};

/// A whole effect file in memory. It owns the tree and everything that the tree refers to; nothing is process-wide, so
/// any number can be open. docs/file-format.md describes the file.
///
/// Opening and restoring replace every item and every resource, or change nothing at all.
class CDoruvFileEditor : public CDoruvFileBase {
public:
    CDoruvFileEditor();

    CFolder& Root() const { return *root; }

    OpenResult Open(const std::string& path);
    OpenResult OpenFromMemory(ByteView file);

    /// The old file is replaced only by a complete new one.
    SaveResult Save(const std::string& path, const SaveOptions& options = {});
    /// Every call draws a new file id. It updates what the tree holds for hosts alone: the physics slots of events and
    /// the rendered lists of texts.
    /// @throws ArchiveError for a tree that is too deep or too large to be opened again.
    Bytes SaveToMemory(const SaveOptions& options = {});

    /// Changes nothing and draws nothing.
    /// @throws ArchiveError as `SaveToMemory` does.
    EffectSnapshot TakeSnapshot();
    void Restore(const EffectSnapshot& snapshot);

    /// Back to an empty document. The meta templates stay.
    void Clear() { *this = MakeBlank(); }

    MetaTemplates metaTemplates;
    TreeIcons icons;
    /// False after opening a file that is older than the trimming of pictures, until the user has them trimmed.
    bool texturesOptimised = true;

private:
    /// An empty object with the settings and the meta templates of this one.
    CDoruvFileEditor MakeBlank() const;
    OpenResult Read(ByteView file);
    void SerializeSnapshot(Archive& archive);

    std::shared_ptr<CFolder> root = std::make_shared<CFolder>();
};

}  // namespace Zuverida

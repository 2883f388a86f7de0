#pragma once

#include "engine/base/bytes.h"

#include <functional>
#include <string>
#include <string_view>

namespace Zuverida {

class CManager;
struct MaterialLibrary;
class ObjectFactory;
struct ItemPositions;

/// What a snapshot in memory holds by reference: stored content, and the managers that its links resolve in.
using SharedBlocks = std::vector<std::shared_ptr<const void>>;

/// What differs between the programs, and between one occasion and another, when records are read or written.
/// Records ask this and never a document. Pointers are borrowed; a null one means that there is nothing to link to.
/// To change a field for a while, use a `ScopedValue`.
struct ArchiveContext {
    // What is read, written and kept.

    /// Whether data that only the editor uses stays in memory once read. It is read in any case.
    bool keepEditorData = true;
    /// Whether the frames of particle types are read as names and atlas places, for a host that loads the pictures.
    bool texturesByName = false;
    /// Whether picture and text shapes write their level maps.
    bool writeLevelData = true;
    /// Whether the files that models and shapes were made from are written.
    bool writeSourceFiles = true;
    /// The form for games, with the names and atlas records of an export.
    bool exporting = false;
    /// Whether an export holds the bytes of its pictures, and not only their descriptions.
    bool writePictures = true;
    /// Whether backgrounds and graphics items that no game uses are written.
    bool keepAllGraphics = true;
    /// A snapshot in memory, which neither writes nor reads embedded files.
    bool light = false;
    /// The scale that Bezier handles are brought to: the editor's option, 1 in the libraries.
    float handleScale = 1.0f;
    /// What a record writes where it names a thing by its caption, given the caption's language key or a name of the
    /// user's own: the editor gives the text in its language, and a name that is no key as it is. Null writes the
    /// name itself, as the libraries do. Reading never asks it.
    std::function<std::string(std::string_view name)> storedText;

    std::string GetStoredText(std::string_view name) const { return storedText ? storedText(name) : std::string(name); }

    /// When set, `Archive::TransferShared` keeps blocks here and stores only their numbers, so that copies and
    /// undo steps do not duplicate pictures. The same list must be given for reading.
    SharedBlocks* sharedBlocks = nullptr;

    // The effect tree.

    /// Makes the items that are read; null for the engine's own classes.
    const ObjectFactory* factory = nullptr;
    /// The header's `firstItemIcon`, while a file is read.
    int storedFirstItemIcon = 0;
    /// When set, it learns where the record of each item is written. It is set while an effect file is saved, and
    /// only then may writing a record change the item.
    ItemPositions* itemPositions = nullptr;

    // Where links resolve.

    CManager* pictures = nullptr;
    CManager* backgrounds = nullptr;
    CManager* modelTextures = nullptr;
    CManager* models = nullptr;
    CManager* modelBackgrounds = nullptr;
    /// Shared rather than borrowed: the material links that are read keep it.
    std::shared_ptr<MaterialLibrary> materials;
};

}  // namespace Zuverida

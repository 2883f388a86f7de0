#pragma once

#include "engine/base/bytes.h"

namespace Zuverida {

/// What differs between the programs, and between one occasion and another, when records are read or written.
/// Records ask this and never a document. Pointers are borrowed; a null one means that there is nothing to link to.
/// To change a field for a while, use a `ScopedValue`.
struct ArchiveContext {
    // What is read, written and kept.

    /// Whether data that only the editor uses stays in memory once read. It is read in any case.
    bool keepEditorData = true;
    /// Whether picture and text shapes write their level maps.
    bool writeLevelData = true;
    /// Whether the files that models and shapes were made from are written.
    bool writeSourceFiles = true;
    /// The form for games, with the names and atlas records of an export.
    bool exporting = false;
    /// A snapshot in memory, which neither writes nor reads embedded files.
    bool light = false;
    /// The scale that Bezier handles are brought to: the editor's option, 1 in the libraries.
    float handleScale = 1.0f;

    /// When set, `Archive::TransferShared` keeps blocks here and stores only their numbers, so that copies and
    /// undo steps do not duplicate pictures. The same list must be given for reading.
    std::vector<SharedBytes>* sharedBlocks = nullptr;

    // Where links resolve.
};

}  // namespace Zuverida

#pragma once

#include "engine/model/items/tree_node.h"

#include <QString>

namespace Zuverida {

class Archive;
class CParticlesDoc;

/// What the user last searched for; kept in the work folder.
struct FIND_SETTINGS {
    std::string text;
    bool matchCase = false;
    bool wholeName = false;
    // What may be found. Cameras and graphics items always may.
    bool folders = true;
    bool emitters = true;
    bool particleTypes = true;
    bool obstacles = true;
    bool winds = true;

    static QString GetFilePath();
    /// The defaults when the file is missing or damaged.
    static FIND_SETTINGS Load();
    /// Tells the user when it fails.
    bool Save();

    bool Matches(const TreeNode& node) const;
    void Serialize(Archive& archive);
};

/// Selects the next match after the selection, going on from the top. Tells the user when there is none.
bool FindNext(CParticlesDoc& document, const FIND_SETTINGS& settings);

}  // namespace Zuverida

#pragma once

#include <string>
#include <vector>

namespace Zuverida {

class Archive;

/// How an event names an item or a particle type. The identifier is what counts; the names show the target to the user
/// and choose between nodes that share an identifier. `tree_node.h` builds and follows paths.
struct CTreePath {
    static constexpr int kNoSlot = -1;

    int id = 0;          ///< 0: no target
    int slot = kNoSlot;  ///< the target's entry in the physics section of the file
    std::string name;
    std::vector<std::string> ancestors;  ///< from the top level down to the parent

    /// Names `identifier` and forgets the texts.
    void SetIdentifier(int identifier);
    /// The ancestors, each followed by "/", and then the name.
    std::string ToString() const;

    void Serialize(Archive& archive);
    bool operator==(const CTreePath& other) const { return id == other.id; }
};

}  // namespace Zuverida

#pragma once

// The two sections through which the libraries find single winds, obstacles and cameras without reading the tree.

#include <unordered_map>
#include <vector>

namespace Zuverida {

class Archive;

/// The winds and obstacles that events name. An event keeps the index of its target's entry.
class CPhysicFileData {
public:
    struct Entry {
        int id = 0;
        int position = 0;  ///< of the item's record; 0 when the file does not hold the item

        void Serialize(Archive& archive);
    };

    const std::vector<Entry>& Entries() const { return entries; }
    /// Null for an index outside the section.
    const Entry* GetItem(int index) const;
    /// The index of the first entry with that identifier, or -1.
    int Find(int id) const;
    /// The same, but appends an entry when there is none.
    int Register(int id);
    /// Gives the entry of `id`, if there is one and it has no position yet, this one.
    void Locate(int id, int position);

    void Serialize(Archive& archive);

private:
    std::vector<Entry> entries;
    std::unordered_map<int, int> indexOfId;
};

struct CCameraFileData {
    std::vector<int> positions;  ///< of the record of every camera item

    void Serialize(Archive& archive);
};

}  // namespace Zuverida

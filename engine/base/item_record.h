#pragma once

#include <cstdint>
#include <string>

namespace Zuverida {

class Archive;

/// What every item of a tree stores first, be it the effect tree or a shader folder.
struct ItemRecord {
    std::string name;  ///< Need not differ from the names of the item's siblings.
    std::int32_t identifier = 0;
    std::int32_t pictureScheme = 0;    ///< Tells how a stored tree picture index is to be read.
    std::int32_t classRecordWord = 0;  ///< Emitters keep their record version here.
    bool expanded = false;             ///< The item's node in the editor's tree is open.

    void Serialize(Archive& archive);
};

}  // namespace Zuverida

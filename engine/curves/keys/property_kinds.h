#pragma once

#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/property_tree.h"

namespace Zuverida {

class CPropertyTransform final : public CProperty {
public:
    CPropertyTransform() : CProperty("NTransform", {&anchor, &position, &scale, &rotation, &opacity}) {}
    PropertyType GetPropertyType() const override { return PropertyType::Transform; }

    CKeyArrayAnchor anchor;
    CKeyArrayPosition position;
    CKeyArrayScale scale;
    CKeyArrayRotation rotation;
    CKeyArrayOpacity opacity;
};

class CPropertyWind final : public CProperty {
public:
    CPropertyWind() : CProperty("NWinds", {&strength, &direction}) {}
    PropertyType GetPropertyType() const override { return PropertyType::Wind; }

    CKeyArrayWindStrength strength;
    CKeyArrayWindDirection direction;
};

/// Shows a particle type's path in a track's tree. The keys are borrowed.
class CPropertyPath final : public CProperty {
public:
    explicit CPropertyPath(CKeyArrayPosition& keys) : CProperty("NWPath", {&keys}), path(keys) {}
    PropertyType GetPropertyType() const override { return PropertyType::Path; }

    CKeyArrayPosition& path;
};

class CPossibilityTransform final : public CPossibility {
public:
    CPossibilityTransform();
    GroupType GetGroupType() const override { return GroupType::Transform; }
    bool HasRow() const override { return false; }
    void Serialize(Archive& archive) override { SerializeProperties(archive, PropertyType::Transform); }
};

class CPossibilityWind final : public CPossibility {
public:
    CPossibilityWind();
    GroupType GetGroupType() const override { return GroupType::Wind; }
    bool HasRow() const override { return false; }
    void Serialize(Archive& archive) override { SerializeProperties(archive, PropertyType::Wind); }
};

/// The place where the editor lists the curves of an emitter track. Its children are never stored.
class CPossibilitySpecialEffect final : public CPossibility {
public:
    CPossibilitySpecialEffect() : CPossibility("NSpecialEffect") {}
    GroupType GetGroupType() const override { return GroupType::SpecialEffect; }
};

class CPossibilityPath final : public CPossibility {
public:
    /// The keys must outlive the group.
    explicit CPossibilityPath(CKeyArrayPosition& keys);
    GroupType GetGroupType() const override { return GroupType::Path; }
    bool HasRow() const override { return false; }
};

}  // namespace Zuverida

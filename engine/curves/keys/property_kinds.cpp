#include "engine/curves/keys/property_kinds.h"

#include "engine/curves/keys/mask.h"

namespace Zuverida {

std::unique_ptr<CPossibility> CPossibility::Create(GroupType type)
{
    switch (type) {
    case GroupType::Plain:
        return std::make_unique<CPossibility>();
    case GroupType::Transform:
        return std::make_unique<CPossibilityTransform>();
    case GroupType::Mask:
        return std::make_unique<CPossibilityMask>();
    case GroupType::Wind:
        return std::make_unique<CPossibilityWind>();
    case GroupType::SpecialEffect:
        return std::make_unique<CPossibilitySpecialEffect>();
    case GroupType::Path:
        break;
    }
    return nullptr;
}

std::unique_ptr<CProperty> CProperty::Create(PropertyType type)
{
    switch (type) {
    case PropertyType::Transform:
        return std::make_unique<CPropertyTransform>();
    case PropertyType::Wind:
        return std::make_unique<CPropertyWind>();
    case PropertyType::Mask:
        return std::make_unique<CPropertyMask>();
    case PropertyType::Path:
        break;
    }
    return nullptr;
}

CPossibilityTransform::CPossibilityTransform() : CPossibility("NTransform")
{
    Insert(std::make_unique<CPropertyTransform>());
}

CPossibilityWind::CPossibilityWind() : CPossibility("NWinds")
{
    Insert(std::make_unique<CPropertyWind>());
}

CPossibilityPath::CPossibilityPath(CKeyArrayPosition& keys) : CPossibility("NPath")
{
    Insert(std::make_unique<CPropertyPath>(keys));
}

}  // namespace Zuverida

#pragma once

// Masks: keyed outlines that cut out parts of a track's picture. The geometry of outlines (morphing, boolean
// operations) is the editor's; the engine stores them and says which to combine and how.

#include "engine/curves/form_record.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/property_tree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace Zuverida {

class CKeyMaskShape final : public KeyOfKind<CKeyMaskShape, KeyKind::MaskShape, CKey> {
public:
    FormRecord form;

    void Serialize(Archive& archive) override;
};

/// Horizontal in x, vertical in y.
class CKeyMaskFeather final : public KeyOfKind<CKeyMaskFeather, KeyKind::MaskFeather, CKeyVector> {};
class CKeyMaskOpacity final : public KeyOfKind<CKeyMaskOpacity, KeyKind::MaskOpacity, CKeyVector> {};
class CKeyMaskExpansion final : public KeyOfKind<CKeyMaskExpansion, KeyKind::MaskExpansion, CKeyVector> {};

/// The outline at a frame: `from` alone, or `from` morphed into `to` by `fraction`.
struct MaskOutlines {
    const FormRecord& from;
    const FormRecord* to = nullptr;
    float fraction = 0;
};

class CKeyArrayMaskShape final : public KeyArrayOf<CKeyArrayMaskShape, CKeyMaskShape> {
public:
    /// The outline while there are no keys.
    FormRecord defaultForm;
    /// Where the row's label was last laid out in the track window: left, top, right, bottom; -1 each before.
    std::array<std::int32_t, 4> labelRect{-1, -1, -1, -1};

    MaskOutlines GetOutlinesAt(int frame) const;
    void Serialize(Archive& archive) override;

private:
    /// Between two keys it copies the earlier outline; the editor puts the morphed one in its place.
    std::unique_ptr<CKey> CreateKeyAt(int frame, const KeySpace& space) const override;
};

class CKeyArrayMaskFeather final : public KeyArrayOf<CKeyArrayMaskFeather, CKeyMaskFeather, CKeyArrayProportional> {};
class CKeyArrayMaskOpacity final : public KeyArrayOf<CKeyArrayMaskOpacity, CKeyMaskOpacity> {};
class CKeyArrayMaskExpansion final : public KeyArrayOf<CKeyArrayMaskExpansion, CKeyMaskExpansion> {};

/// How a mask combines with those before it. The codes are 0 to `Last`; `Unset`, the state of a mask that was given
/// a code outside them, has no code and combines with nothing.
enum class MaskType { None, Add, Subtract, Intersect, Lighten, Darken, Difference, Last = Difference, Unset };

/// The mode of a code; none for a code outside 0 to 6.
std::optional<MaskType> CreateMaskType(int code);

/// A language key; empty for `Unset`.
std::string_view GetMaskTypeName(MaskType type);

/// The boolean operation on outlines: it keeps the pieces of `a` that lie inside `b` when `aInside` (else those
/// outside), and the pieces of `b` likewise.
using CombineOutlines = std::function<FormRecord(const FormRecord& a, const FormRecord& b, bool aInside, bool bInside)>;

/// Combines `mask` into `accumulated`, which is empty before the first mask and whenever no area is left.
/// Subtracting from nothing starts from `frame`, the outline of the whole track.
void ApplyMask(MaskType type, std::optional<FormRecord>& accumulated, const FormRecord& mask, const FormRecord& frame,
               const CombineOutlines& combine);

class CPropertyMask final : public CProperty {
public:
    CPropertyMask() : CProperty("Property", {&shape, &feather, &opacity, &expansion}) {}
    PropertyType GetPropertyType() const override { return PropertyType::Mask; }

    CKeyArrayMaskShape shape;
    CKeyArrayMaskFeather feather;
    CKeyArrayMaskOpacity opacity;
    CKeyArrayMaskExpansion expansion;
    /// Neither is stored.
    MaskType maskType = MaskType::Add;
    bool inverted = false;

    /// Takes the mode of a code, or `Unset` for a code that has none.
    void SetMaskType(int code) { maskType = CreateMaskType(code).value_or(MaskType::Unset); }
    bool HasMaskType() const { return maskType != MaskType::Unset; }
};

class CPossibilityMask final : public CPossibility {
public:
    CPossibilityMask() : CPossibility("NMasks") {}
    GroupType GetGroupType() const override { return GroupType::Mask; }
    void Serialize(Archive& archive) override { SerializeProperties(archive, PropertyType::Mask); }

    /// Appends a centred rectangular mask, named `caption` and the lowest free number.
    CPropertyMask& AddMask(float width, float height, const std::string& caption = "Mask");
};

}  // namespace Zuverida

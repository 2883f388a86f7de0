#pragma once

#include "engine/curves/curve_kinds.h"

#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

enum class MetaType { Bool, Int, Float, String, Diagram, Last = Diagram };

/// "bool", "int", "float", "string" or "diagram".
const char* GetMetaTypeName(MetaType type);

/// A named variable that a user attaches to a folder, an emitter or a particle type for the host to read.
/// It keeps a value of every type, so that changing the type back loses nothing.
struct CMeta {
    std::string name;
    MetaType type = MetaType::Int;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    /// The curves of a diagram; each has a number that is stored with it.
    std::optional<CParamSystemUser> emitterCurve;
    int emitterCurveValue = 0;
    std::optional<CParamUser> particleCurve;
    int particleCurveValue = 0;
    std::optional<CParamLifeUser> lifeCurve;
    int lifeCurveValue = 0;

    void Serialize(Archive& archive);
    /// Drops the curves.
    void Clear();
    /// Draws a value between the emitter curves at `x` percent of the emitter's time; 0, without a draw, if there
    /// are none.
    float DrawEmitterValue(float x) const;

    bool operator==(const CMeta& other) const;
};

/// The variables of one owner.
struct CMetaList {
    std::vector<CMeta> entries;
    /// The entry selected in the editor. May lie outside the list.
    int currentIndex = -1;

    CMetaList() = default;
    /// A copy of an empty list selects nothing, whatever the original had selected.
    CMetaList(const CMetaList& other);
    CMetaList& operator=(const CMetaList& other);
    CMetaList(CMetaList&&) = default;
    CMetaList& operator=(CMetaList&&) = default;
    ~CMetaList() = default;

    void Serialize(Archive& archive);

    int GetCount() const { return static_cast<int>(entries.size()); }
    bool HasEntry(int index) const { return index >= 0 && index < GetCount(); }
    CMeta& AddEntry() { return entries.emplace_back(); }
    /// These two ignore bad indices and leave `currentIndex` alone.
    void RemoveAt(int index);
    void SwapEntries(int first, int second);

    bool operator==(const CMetaList&) const = default;
};

}  // namespace Zuverida

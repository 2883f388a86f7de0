#pragma once

#include "engine/runtime/lod/lod_table.h"

namespace Zuverida {

class Archive;
class CCompiSystem;
enum class StepResult;

/// Gives an effect the levels of a list, in place of those that it had. All its parts must be bound by then; the parts
/// that only stand in at some level must come last. A single emitter can have levels that change its curves.
void SetLods(CDoruvEmitter& group, const CLODs& lods);
/// Drops the levels; every part is shown, with its own curves.
void ReleaseLods(CDoruvEmitter& group);

/// Follows the viewing distance for one effect, which owns it, and fades from one variant to the next: by the opacity
/// of the parts where they differ, and by blending their curves where they are the same.
class LodSwitch {
public:
    /// `table` must have been built for `group` or for an effect that it duplicates.
    LodSwitch(CDoruvEmitter& group, std::shared_ptr<const LOD_TABLE> table);
    ~LodSwitch();

    const std::shared_ptr<const LOD_TABLE>& GetTable() const { return table; }
    /// The level that is shown, or that is fading out; -1 before the first update of a run.
    int GetCurrentLevel() const { return current.level; }
    /// The level that is fading in, or -1.
    int GetTargetLevel() const { return target.level; }

    /// Forgets the level, so that the next update chooses one and shows it without a fade.
    void Reset();
    /// Steps one part of the group. The step lies above the levels, since it blends each part's ranges through them, so
    /// the group hands it down to start a part that is shown again.
    using PartStep = StepResult (*)(CDoruvEmitter& part, double milliseconds);

    /// Starts a switch when the distance asks for another level and none is under way, or else advances the fade.
    /// @param restarting the parts are about to start a new run.
    void Update(double milliseconds, bool restarting, PartStep step);
    /// Moves the freshly evaluated ranges of a part towards those of the variant that is fading out.
    void BlendRanges(CDoruvEmitter& part) const;

    void Serialize(Archive& archive);

private:
    /// A variant in use. The parts run on its sets.
    struct Choice {
        int level = -1;
        int variant = -1;
        std::vector<std::unique_ptr<CCompiSystem>> sets;  ///< as `LOD_VARIANT_API::definitions`

        explicit operator bool() const { return level >= 0; }
    };

    Choice Choose(int level, int variant) const;
    void TransferChoice(Archive& archive, Choice& choice) const;
    const LOD_VARIANT_API& VariantOf(const Choice& choice) const;
    CCompiSystem* SetOf(const Choice& choice, int child) const;
    float MeasureDistance() const;
    float GetFadeLength() const;
    /// How much of the current variant is left, from 1 down to 0.
    float GetShareLeft() const;

    void StartSwitch(int level, bool restarting, PartStep step);
    void CatchUp(CDoruvEmitter& part, PartStep step) const;
    void AdvanceFade(double milliseconds);
    void UseSets() const;
    void ShowParts() const;

    CDoruvEmitter& group;
    std::shared_ptr<const LOD_TABLE> table;
    Choice current;
    Choice target;
    double fadeTimeLeft = 0;  ///< seconds
};

}  // namespace Zuverida

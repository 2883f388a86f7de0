#pragma once

#include <memory>
#include <vector>

namespace Zuverida {

class Archive;
class CFolder;
class CItem2;
class CParticleSystemLib;

/// What replaces an emitter at one level of detail: another item, or the emitter itself with changed curves.
/// A copy has an emitter definition of its own.
struct CLODVariant {
    bool useOtherEmitter = false;
    float changeTime = 0.5f;                      ///< seconds
    int otherEmitter = -1;                        ///< the identifier of the item that stands in
    std::shared_ptr<CParticleSystemLib> emitter;  ///< holds the changed curves and factors; may be null

    CLODVariant() = default;
    CLODVariant(const CLODVariant& other);
    CLODVariant(CLODVariant&&) = default;
    CLODVariant& operator=(const CLODVariant& other) { return *this = CLODVariant(other); }
    CLODVariant& operator=(CLODVariant&&) = default;

    /// Takes `definition` as the variant's emitter and empties its levels of detail, which do not nest.
    void SetShared(std::shared_ptr<CParticleSystemLib> definition);
    /// Whether another item stands in, and one has been chosen.
    bool NamesOtherItem() const { return useOtherEmitter && otherEmitter != 0 && otherEmitter != -1; }

    void Serialize(Archive& archive);
    bool operator==(const CLODVariant& other) const;
};

/// One level of detail.
struct CLOD {
    float distance = 100.0f;  ///< from the camera; the level applies from here on
    int currentVariant = -1;  ///< selected in the editor
    std::vector<CLODVariant> variants;

    /// Appends a variant, selects it and returns its index.
    int AddVariant();
    void RemoveCurrentVariant();

    void Serialize(Archive& archive);
    bool operator==(const CLOD&) const = default;
};

/// An item's levels of detail, in the order in which they were made.
struct CLODs {
    std::vector<CLOD> levels;
    int currentLevel = -1;    ///< selected in the editor
    bool alwaysShow = false;  ///< the editor shows `alwaysShowLevel` at any distance
    int alwaysShowLevel = 0;  ///< may name no level

    /// Removes the levels; the two always-show settings stay.
    void Clear();
    /// Appends a level, selects it and returns its index.
    int AddEntry();
    void RemoveCurrent();

    /// The indices of the levels, nearest first.
    std::vector<int> BuildOrder(bool onlyWithVariants) const;
    /// The place of the current level in `order`, or -1.
    int FindCurrentIndex(const std::vector<int>& order) const;
    /// The identifiers of the items that the variants name, once for each variant.
    std::vector<int> GetOtherEmitterIds() const;
    /// The items below `root` that bear them.
    std::vector<CItem2*> CollectOtherEmitters(const CFolder& root) const;

    void Serialize(Archive& archive);
    bool operator==(const CLODs&) const = default;
};

}  // namespace Zuverida

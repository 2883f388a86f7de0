#pragma once

#include "engine/curves/color_table.h"

#include <span>
#include <vector>

namespace Zuverida {

/// The factors that every particle needs in every step, at one sample position.
struct LifeFactors {
    float velocity = 1, weight = 1, spin = 1;
    float width = 1;
    float heightOverWidth = 1;  ///< 0 without a width
    float depth = 1;
    float visibility = 1;
};

/// Finds them by sample position. It is valid until the tables are compiled again.
class LifeFactorLookup {
public:
    explicit LifeFactorLookup(std::span<const LifeFactors> rows)
        : rows(rows.data()), last(static_cast<unsigned>(rows.size() - 1))
    {
    }

    const LifeFactors& operator[](int position) const { return rows[std::min(static_cast<unsigned>(position), last)]; }
    /// All of them; a position beyond the last, or below 0, finds the last.
    std::span<const LifeFactors> GetRows() const { return {rows, last + 1}; }

private:
    const LifeFactors* rows;
    unsigned last;
};

/// The curves over life as tables, for lookups per particle.
class LifeTables {
public:
    CCompilatorArrayColor color;
    CCompilatorArraySize size;
    CCompilatorArray velocity, weight, spin, angularVelocity, motionRand;
    CCompilatorArrayVisible visibility;
    CCompilatorArrayTrailAlpha trailAlpha;

    /// Lays the tables side by side, so that a particle needs one lookup for all of them, with no regard to constants
    /// and cycles. Due after one of them has been compiled.
    void CombineFactors(int sampleCount);
    LifeFactorLookup GetFactors() const { return LifeFactorLookup(rows); }

private:
    LifeFactors GatherFactors(int position) const;

    /// A single one while nothing changes over life.
    std::vector<LifeFactors> rows = {LifeFactors{}};
};

}  // namespace Zuverida

#pragma once

#include "samples/builder/effect_builder.h"
#include "tests/library/contexts/library_fixture.h"

#include <gmock/gmock.h>

#include <limits>

namespace Zuverida {

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
/// It is not its own inverse, so it shows a conversion that goes the wrong way.
inline constexpr int kTurnedAxes = DORUV_AXIS_pZnXnY;

MATCHER_P3(IsAt, x, y, z, "")
{
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return VectorLength(arg.x - x, arg.y - y, arg.z - z) < 0.05f;
}

/// Tests set `effect` up and then load from it.
class PlayingTest : public LibraryTest {
protected:
    /// A point with one type, whose particles stand still and live for 5 s.
    CParticleSystemLib& Add(const char* name, bool is3d = false, CFolder* folder = nullptr)
    {
        const auto emitter = MakeEmitter(name);
        SetShape(*emitter, ShapeKind::Circle, 0, 0, is3d);
        TypeBuilder(*emitter).Life(5).Number(10);
        (folder ? *folder : effect.Root()).InsertChild(emitter);
        return *emitter;
    }

    int Load(const char* name)
    {
        if (file == 0)
            file = Open(effect.SaveToMemory());
        return Doruv_LoadEmitter(file, name);
    }

    /// Those of the first type.
    static std::vector<DORUV_PARTICLE> ParticlesOf(int emitter)
    {
        std::vector<DORUV_PARTICLE> particles;
        EXPECT_EQ(Doruv_LockParticlesType(emitter, 0), DORUV_SUCCESS);
        for (DORUV_PARTICLE particle; Doruv_GetNextParticle(&particle) == DORUV_SUCCESS;)
            particles.push_back(particle);
        Doruv_UnlockParticlesType();
        return particles;
    }

    static DORUV_VECTOR3 PositionOf(int emitter)
    {
        DORUV_VECTOR3 position;
        EXPECT_EQ(Doruv_GetEmitterPosition(emitter, &position), DORUV_SUCCESS);
        return position;
    }

    CDoruvFileEditor effect;
    int file = 0;
};

/// Lets a test pass a record that it writes in place.
template <class Record>
const Record* Given(const Record& record)
{
    return &record;
}

}  // namespace Zuverida

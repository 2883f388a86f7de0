#include "library/include/doruv/common/placement.h"

#include "engine/runtime/render/bounding_box.h"
#include "library/core/bodies/placement.h"
#include "library/core/host_axes.h"

using namespace Zuverida;

int Doruv_GetEmitterPosition(int emitter, DORUV_VECTOR3* position)
{
    WriteResult(position, {});
    return WithEmitter(emitter, kError,
                       [&](CDoruvEmitter& e) { return WriteResult(position, ToHost(e.placement.position)); });
}

int Doruv_SetEmitterPosition(int emitter, const DORUV_VECTOR3* position)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetEmitterPosition(e, position); });
}

int Doruv_SetEmitterPositionWithTail(int emitter, const DORUV_VECTOR3* position)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetEmitterPositionWithTail(e, position); });
}

int Doruv_SetEmitterPositionWithAttachedPhysicObjects(int emitter, const DORUV_VECTOR3* position)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetEmitterPositionWithObstacles(e, position); });
}

bool Doruv_GetEmitterPositionMode(int emitter)
{
    return WithFirstPart(emitter, true,
                         [](CDoruvEmitter& part) { return !part.GetDefinition() || part.ParticlesAttached(); });
}

int Doruv_SetEmitterPositionMode(int emitter, bool particlesFollow)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) {
        if (part.GetDefinition())
            part.ParticlesAttached() = particlesFollow;
    });
}

int Doruv_MoveEmitterParticles(int emitter, const DORUV_VECTOR3* offset)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return MoveEmitterParticles(e, offset); });
}

int Doruv_GetEmitterDirection(int emitter, DORUV_QUATERNION* direction)
{
    WriteResult(direction, {});
    return WithEmitter(emitter, kError,
                       [&](CDoruvEmitter& e) { return WriteResult(direction, ToHost(GetEmitterDirection(e))); });
}

int Doruv_SetEmitterDirection(int emitter, const DORUV_QUATERNION* direction)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetEmitterDirection(e, direction); });
}

bool Doruv_GetEmitterDirectionMode(int emitter)
{
    return WithFirstPart(emitter, true,
                         [](CDoruvEmitter& part) { return !part.GetDefinition() || part.DirectionAttached(); });
}

int Doruv_SetEmitterDirectionMode(int emitter, bool particlesFollow)
{
    return WithEachPart(emitter, [&](CDoruvEmitter& part) {
        if (part.GetDefinition())
            part.DirectionAttached() = particlesFollow;
    });
}

int Doruv_RotateEmitterParticles(int emitter, const DORUV_QUATERNION* rotation)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return RotateEmitterParticles(e, rotation); });
}

float Doruv_GetScale(int emitter)
{
    return WithEmitter(emitter, 1.0f, [](CDoruvEmitter& e) { return e.placement.scale; });
}

int Doruv_SetScale(int emitter, float scale)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetEmitterScale(e, scale); });
}

int Doruv_GetBBox(int emitter, DORUV_BOX* box)
{
    WriteResult(box, {});
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return GetMeasuredBox(e, box); });
}

int Doruv_RecalcBBox(int emitter)
{
    return WithEmitter(emitter, kError, [](CDoruvEmitter& e) {
        RecalcBBox(e);
        return kSuccess;
    });
}

int Doruv_GetBBoxPeriod(int emitter)
{
    return WithEmitter(emitter, 0, [](CDoruvEmitter& e) { return e.bounds.period; });
}

int Doruv_GetBBoxMax(int emitter, DORUV_BOX* box)
{
    return WithEmitter(emitter, kError, [&](LoadedEmitter& e) { return WriteResult(box, GetLargestBox(e)); });
}

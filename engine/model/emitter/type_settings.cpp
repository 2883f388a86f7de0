#include "engine/model/emitter/type_settings.h"

#include "engine/base/archive.h"

namespace Zuverida {

void DORUV_TAIL::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.TransferClamped(existing_particles, ExistingParticles::Last);
    archive.Transfer(factor, count, distance, step, rand, single_source, direction);
    archive.Transfer(animation_position, over_life1, over_life2, size1, size2, emitter_end);
}

void PIVOT3D::Serialize(Archive& archive)
{
    archive.Transfer(firstWord, x, y, z, radius, step);
}

bool PIVOT3D::operator==(const PIVOT3D& other) const
{
    return x == other.x && y == other.y && z == other.z && radius == other.radius && step == other.step;
}

void PARTICLE_PHYSIC_SIZE::Serialize(Archive& archive)
{
    archive.Transfer(firstWord, radius);
    // Every code but the smallest and the largest measures the mean.
    int mode = static_cast<int>(sizeMode);
    archive.Transfer(mode);
    sizeMode = mode == 0 ? PhysicSizeMode::Smallest : mode == 1 ? PhysicSizeMode::Largest : PhysicSizeMode::Middle;
    archive.Transfer(rectangle, obstacleRadius, obstacleAngle);
    archive.Transfer(obstacleHalfWidth, obstacleHalfHeight, obstacleHalfDepth, position, grid);
}

bool PARTICLE_PHYSIC_SIZE::operator==(const PARTICLE_PHYSIC_SIZE& other) const
{
    return radius == other.radius && sizeMode == other.sizeMode && rectangle == other.rectangle &&
           obstacleRadius == other.obstacleRadius && obstacleAngle == other.obstacleAngle &&
           obstacleHalfWidth == other.obstacleHalfWidth && obstacleHalfHeight == other.obstacleHalfHeight &&
           position == other.position && grid == other.grid;
}

void PATH_BEAM_SETTINGS::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(noise);
    archive.TransferClamped(pathCount, 1, kMaxPaths);
    archive.Transfer(noiseRate, noiseDeviation, fixedNoiseStep, noiseStep);
    archive.Transfer(noSegments, segmentLength, segmentStep, maxSegments, startPosition, moveSpeed);
    archive.TransferClamped(pathEndMode, PathEnd::Last);
    archive.Transfer(brokenEdges, collapseSpeed, overhang, simplifyVertices, invertPath, considerOrientation);
    archive.Transfer(sharedCalculation, oneParticle, textureOffsetSpeed, stretchTexture, textureEachSegment);
    archive.TransferClamped(planeCount, 1, kMaxPlanes);
    archive.Transfer(planeStep, startAngle, rotationSpeed, twist);
}

void TRAIL_RENDER::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(uniteSegments);
    archive.TransferClamped(orientation, StripOrientation::Last);
    archive.Transfer(tiling);
    archive.TransferClamped(textureMode, StripTextureMode::Last);
    archive.Transfer(orientationOffset);
    archive.TransferClamped(planes, 1, kMaxPlanes);
}

void TRAIL_LENGTH::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(segmentLength, maxLength, reduceAfter, reductionSpeed);
}

void BEAM_CONFIG::Serialize(Archive& archive)
{
    constexpr int kVersion = 2;
    if (archive.IsLoading())
        *this = {};

    const int version = archive.Version(kVersion);
    archive.TransferClamped(pointCount, 1, kMaxPoints);
    archive.Transfer(grow);
    if (version > 0)
        archive.Transfer(pathOption);
    archive.Transfer(considerDirection);
    archive.TransferClamped(directionMode, AxisDirection::Last);
    archive.Transfer(noise);
    if (version > 1)
        archive.Transfer(morphing);
    archive.Transfer(displacementFrom, displacementTo, rangeOn);
    archive.TransferClamped(noiseDirection, NoiseDirection::Last);
    archive.Transfer(rate, forAll);
}

}  // namespace Zuverida

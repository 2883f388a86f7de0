#pragma once

// Saving and restoring a running emitter. A record fits only an emitter that is bound as the one that wrote it was, and
// carries no version. Loading distrusts its input: it throws `ArchiveError`, and leaves an emitter that can run.

#include <cstdint>

namespace Zuverida {

class Archive;
class CDoruvEmitter;
class CDoruvStream;

/// The clocks, seed, tint, placement and bounds of one emitter, without its parts and particles. Loading neither binds
/// nor restarts it, and changes nothing when it fails.
void SaveState(CDoruvEmitter& emitter, Archive& archive);
void LoadState(CDoruvEmitter& emitter, Archive& archive);

/// The times and particles of an emitter and of all its parts. With the previous states, and kept, an emitter in fixed
/// steps goes on from between the same two steps; without, from the later of them. A failed load stops the emitter.
void SaveParticleState(CDoruvEmitter& emitter, Archive& archive, bool withPreviousStates);
void LoadParticleState(CDoruvEmitter& emitter, Archive& archive, bool keepPreviousStates);

/// Whether the emitter has a running state to save: a group always, a single emitter only with particles types.
bool HoldsParticleArray(const CDoruvEmitter& emitter);

/// What hosts save: `identity`, then the particle state in the layout of the emitter's revision.
/// @return false when the emitter holds no particle array or the stream does not take it all.
[[nodiscard]] bool SaveParticleArray(CDoruvEmitter& emitter, CDoruvStream& stream, std::uint32_t identity);

/// Reads that, and puts the emitter where its track has it at the time that was read.
/// @return false for an emitter that holds no particle array and for another identity, which change nothing, and
/// for damaged data, which stops the emitter.
[[nodiscard]] bool LoadParticleArray(CDoruvEmitter& emitter, CDoruvStream& stream, std::uint32_t identity);

}  // namespace Zuverida

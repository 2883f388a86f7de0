#pragma once

// What the definitions of an emitter's parts say about its timing. All times are milliseconds. "Real" times have each
// part's speed divided out; the others are times of an emitter's own life.

namespace Zuverida {

class CDoruvEmitter;
class CItem2;
class CParticleSystemLib;
class CTimeline;

/// The length of one fixed step before the speed is applied; 0 for a definition whose update rate is unusable.
double GetStepLength(const CParticleSystemLib& definition);

/// These three are 0 for a group.
double GetDuration(const CDoruvEmitter& emitter);
double GetInterval1Time(const CDoruvEmitter& emitter);
double GetInterval2Time(const CDoruvEmitter& emitter);

/// The part that takes the smallest steps; the emitter itself when it has no parts.
const CDoruvEmitter& GetTimingEmitter(const CDoruvEmitter& emitter);
/// Steps per second of the timing emitter, 0 without one.
int GetUpdateRate(const CDoruvEmitter& emitter);
/// The step of the timing emitter, 0 without one.
double GetUpdateTime(const CDoruvEmitter& emitter);
/// The speed of the timing emitter, 1 without one.
double GetUpdateSpeed(const CDoruvEmitter& emitter);

/// The real time at which the first part reaches its interval 1.
double GetEarliestInterval1Time(const CDoruvEmitter& emitter);
/// The real time from there until the last part reaches its interval 2.
double GetGroupDuration(const CDoruvEmitter& emitter);
/// The real life time of the part that lives longest.
double GetLongestScaledDuration(const CDoruvEmitter& emitter);
/// Where the visible part of the effect begins, in percent of its life.
float GetGroupInterval1(const CDoruvEmitter& emitter);

/// Whether one part's time lies between its intervals; an interval 2 of 100 % has no end.
bool IsInWorkingInterval(const CDoruvEmitter& part);
bool IsAnyChildInWorkingInterval(const CDoruvEmitter& emitter);
bool IsAnyChildFinished(const CDoruvEmitter& emitter);
/// Whether the effect is visible from its very start, with no time to run before that.
bool IsAtInterval1(const CDoruvEmitter& emitter);

/// Sets a timeline up from the item that the emitter plays. An item without a duration gets that of the effect.
void FillTimeRecord(CDoruvEmitter& emitter, CTimeline& timeline, CItem2& item);

}  // namespace Zuverida

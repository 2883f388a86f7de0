#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zuverida {

class CCamera;
class CDoruvCamera;
class CDoruvEmitter;
class CObstacle;
class CWind;
struct TRACK_STATE;

/// What the runtime asks of the program that runs it. The answers given here are those of the C interfaces; the editor
/// overrides the ones that depend on what it shows.
class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;

    /// The emitter that the user is looking at.
    virtual CDoruvEmitter* GetActiveEmitter() const { return nullptr; }
    virtual CDoruvCamera* GetPreviewCamera() const { return nullptr; }
    /// The camera, wind or obstacle that the user is editing; none while anything else is.
    virtual CCamera* GetSelectedCamera() const { return nullptr; }
    virtual CWind* GetSelectedWind() const { return nullptr; }
    virtual CObstacle* GetSelectedObstacle() const { return nullptr; }
    /// A level of detail to show at any distance.
    virtual std::optional<int> GetForcedLodLevel() const { return std::nullopt; }
    /// The distance that picks the level of detail, in place of the one from the emitter to the eye.
    virtual std::optional<float> GetLodDistance() const { return std::nullopt; }
    /// The text of a language-table key, for error reports.
    virtual std::string GetText(std::string_view key) const { return std::string(key); }

    /// Whether binding a definition also takes its loop mode and its random mode.
    virtual bool PlaysStoredModes() const { return true; }
    /// Whether every member of a group runs in fixed steps, whatever its definition says.
    virtual bool InterpolatesAllGroupMembers() const { return false; }
    /// Whether members take on the scale and the opacity of their group.
    virtual bool AppliesGroupPlacement() const { return true; }
    /// Whether a picture, text, model or video ends its emitter when it has played through.
    virtual bool EndsPlayedGraphics() const { return false; }
    /// Whether `CDoruvEmitter::Update` tells its caller that the effect has ended.
    virtual bool ReportsEnd() const { return true; }

    /// `LoadDefinition` or `LoadFolder` has built the particles types of this part and of all others.
    virtual void OnBound(CDoruvEmitter&) {}
    /// A single emitter or a group member is about to be advanced by `CDoruvEmitter::Update`.
    virtual void OnUpdating(CDoruvEmitter&) {}
    /// A single emitter or a group member has gone back to its start.
    virtual void OnRestarted(CDoruvEmitter&) {}
    /// An emitter has been placed where its track has it.
    virtual void OnTrackApplied(CDoruvEmitter&, const TRACK_STATE&) {}
    /// A picture, text, model or video is shown as it is this many seconds into its content.
    virtual void OnGraphicsShown(CDoruvEmitter&, double) {}
    /// Every part of an effect has ended.
    virtual void OnEnded(CDoruvEmitter&) {}
};

}  // namespace Zuverida

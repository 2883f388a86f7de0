#pragma once

#include "engine/model/emitter/particle_settings.h"
#include "engine/model/items/scene_item.h"

#include <utility>

namespace Zuverida {

class CMaterial;
class CParticleSystemLib;
class CParticlesLib;
struct COLOR_SET_LIST;

/// An item that shows pictures, a text, a video or a model in the scene. It is played as the one particle of a private
/// emitter definition. Its pictures and models lie in the file's managers; the item only links to them.
class CGraphics : public CItem2 {
public:
    void Serialize(Archive& archive) override;

    virtual int GetFrameCount() const = 0;
    virtual bool HasFrames() const { return GetFrameCount() > 0; }
    /// The content's own length in seconds, which counts while `duration` is 0.
    virtual double GetDuration() const;
    /// Of the largest picture, in pixels; zero for a model, and for a text that was never rendered.
    virtual VECTOR3 GetSize() const { return {}; }

    bool UsesFrameList() const { return IsImage() || IsModel(); }
    bool IsPictureBased() const { return !IsModel(); }
    bool HasStoredFrames() const { return !IsVideo(); }
    bool AcceptsFiles() const { return !IsText(); }
    bool IsAnimated() const { return (IsImage() || IsVideo()) && GetFrameCount() > 1; }

    /// Makes the first particle type of `definition`, which must have one, play this item as a single particle.
    void ConfigureParticles(CParticleSystemLib& definition);
    /// Gives `type` the item's pictures or models. False when there is nothing to show.
    virtual bool BindToParticlesType(CParticlesLib& type);

    bool flag3d = false;  ///< a picture stands in the 3D scene, turned as the three fields below say
    ParticleOrientation orientationMode = ParticleOrientation::FacingCamera;
    QUATERNION pictureOrientation;
    bool orientationOnQuaternion = true;

    bool useInApi = false;  ///< hosts can load the item: it has an index entry, and exports keep it
    int tintColour = 0xFFFFFF;
    double startTime = 0;     ///< seconds
    double duration = 0;      ///< seconds
    float frameRate = 30.0f;  ///< frames of the content per second
    bool flipX = false;
    bool flipY = false;

    int panelHeight = 0;           ///< of the item's page in the editor, in pixels; 0 until the user sets one
    bool showWithEmitters = true;  ///< the editor draws the item in the scenes of emitters too
    bool showBackward = true;      ///< and then behind them

protected:
    CGraphics();

    /// How long all frames take at `frameRate`.
    double GetFramesDuration() const;
};

/// Whether `item` is a graphics item that is hidden from hosts.
bool IsEditorOnly(const CItem& item);

/// A graphics item whose content is a list of stored files.
class CGraphicsFrames : public CGraphics {
public:
    void Serialize(Archive& archive) override;
    int GetFrameCount() const override;
    double GetDuration() const override;

    /// Null for a model item without models.
    virtual const CListLib* GetFrameList() const = 0;
    CListLib* GetFrameList() { return const_cast<CListLib*>(std::as_const(*this).GetFrameList()); }
    /// -1 without frames.
    int GetCurrentFrame() const;
    bool SetCurrentFrame(int index);
};

class CGraphicsImage final : public CGraphicsFrames {
public:
    using CGraphicsFrames::GetFrameList;

    ItemKind Kind() const override { return ItemKind::Image; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 15; }
    bool IsItem3d() const override { return flag3d; }
    VECTOR3 GetSize() const override;
    const CListLib* GetFrameList() const override { return &backgroundPictures; }

    /// Links to the list of these pictures in `backgrounds`, adding one if need be, and measures them.
    /// False when nothing changed.
    bool SetPictures(CManager& backgrounds, const CListLib& pictures);

    int maxFrameWidth = 0;
    int maxFrameHeight = 0;
};

class CGraphicsModel final : public CGraphicsFrames {
public:
    using CGraphicsFrames::GetFrameList;

    CGraphicsModel();

    ItemKind Kind() const override { return ItemKind::Model; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 18; }
    bool BindToParticlesType(CParticlesLib& type) override;
    const CListLib* GetFrameList() const override;

    // Both make what they answer when the model has none yet.
    CMaterial& GetMaterial();
    COLOR_SET_LIST& GetColourSets();

private:
    CDoruvModel& GetModel();
};

/// The editor renders the text into the item's own picture list. For hosts, a save puts a picture of it among the
/// backgrounds.
class CGraphicsText final : public CGraphics {
public:
    CGraphicsText();

    ItemKind Kind() const override { return ItemKind::Text; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 17; }
    int GetFrameCount() const override { return text.empty() ? 0 : 1; }
    VECTOR3 GetSize() const override;

    std::string text;  ///< a backslash breaks the line
    std::string fontName = "Arial";
    int fontSize = 50;
    bool bold = false;
    bool italic = false;
    int renderedListId = CListLib::kNoLink;  ///< the background list that the last save made of the text
};

/// Plays `backgroundVideo`.
class CGraphicsVideo final : public CGraphics {
public:
    ItemKind Kind() const override { return ItemKind::Video; }
    int GetImageIndex() const override { return 16; }
    int GetFrameCount() const override { return HasFrames() ? backgroundVideo.frameCount : 0; }
    bool HasFrames() const override { return !backgroundVideo.IsEmpty(); }
    double GetDuration() const override;
    VECTOR3 GetSize() const override;
};

}  // namespace Zuverida

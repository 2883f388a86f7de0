#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zuverida {

class CMaterialLink;
struct MATERIAL_FRAME;

/// A view of the frames of one material layer, or of one shader texture.
struct AtlasLayer {
    /// The stored frames, followed by their mirrored copies if there are any.
    std::span<MATERIAL_FRAME> frames;
    std::size_t storedCount = 0;
    bool flipX = false;
    bool flipY = false;
    /// The flips choose which mirrored copies exist, and leave the stored frames as they are.
    bool randomFlip = false;
    bool isShaderTexture = false;
};

/// Appends the layers of a prepared link, then its shader textures.
void AppendAtlasLayers(CMaterialLink& link, std::vector<AtlasLayer>& layers);

/// What the atlas builder needs to know of a running emitter.
struct AtlasEmitterInfo {
    std::int32_t fileIdentity = 0;
    bool isTopLevel = true;
    bool isGroup = false;
    bool hasParticleTypes = true;
    /// Its file was exported with finished atlases, so there is nothing to pack.
    bool hasStoredAtlases = false;
    /// Its file was closed, so the bytes of its pictures are gone and it has nothing to pack.
    bool picturesReleased = false;
    /// The definition of the emitter, or of each of its parts. They are only compared: emitters that run the same
    /// definitions have the same frames.
    std::vector<const void*> definitions;

    bool HasSameContent(const AtlasEmitterInfo& other) const
    {
        return fileIdentity == other.fileIdentity && isGroup == other.isGroup && definitions == other.definitions;
    }
};

/// The atlas builder's view of a table of running emitters, which are named by their slots.
/// The builder keeps nothing that these calls return beyond the operation at hand.
class AtlasEmitters {
public:
    virtual ~AtlasEmitters() = default;

    /// The emitters that belong to no group, in table order.
    virtual std::vector<int> TopLevelSlots() const = 0;
    /// None for a slot without an emitter.
    virtual std::optional<AtlasEmitterInfo> Describe(int slot) const = 0;
    /// Resolves the materials of all its particle types anew, which returns their frames to the unpacked state.
    virtual void PrepareFrames(int slot) = 0;
    /// The layers of every particle type of every part, in order; none for a slot without an emitter.
    virtual std::vector<AtlasLayer> Layers(int slot) = 0;
};

}  // namespace Zuverida

#pragma once

#include "platform/render/render_state.h"
#include "screensaver/show_source.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace Zuverida {

namespace Gpu {
class RenderDevice;
class Texture;
}  // namespace Gpu

/// Plays the items of a show one after the other through the C interface, and draws the current one. Each item is
/// loaded when its turn comes and unloaded when it has ended, and the atlas pages follow.
///
/// It owns the library's only context for its life, so there is one player at a time.
class EffectPlayer {
public:
    /// Null, with `error` set, when the effect cannot be opened.
    static std::unique_ptr<EffectPlayer> Open(Show show, PlayOrder::RandomSource random, std::string& error);
    ~EffectPlayer();

    /// Advances the current item by `milliseconds`, and moves on to the next when it has ended. False when no item
    /// of the playlist can be loaded.
    bool Advance(double milliseconds);
    /// Draws the current item over the whole frame. `zoom` scales 2D effects, whose unit is the pixel.
    void Draw(Gpu::RenderDevice& device, float zoom);

    /// The playlist entry that is shown, by its document index; -1 before the first.
    int GetCurrentItem() const { return currentItem; }

private:
    EffectPlayer(Show show, PlayOrder order);

    bool LoadNext();
    void Unload();
    void ApplyAtlasChanges();
    void LookAt(Gpu::RenderState& state, QSize size, float zoom) const;
    void ApplyChange(Gpu::RenderState& state, int kind, int value, int stage) const;

    Show show;
    PlayOrder order;
    int stream = 0;
    int file = 0;
    int emitter = 0;
    int currentItem = -1;
    /// Where the current item stood when it was loaded.
    VECTOR3 startPlace{};

    std::vector<QImage> pages;
    std::vector<std::shared_ptr<Gpu::Texture>> textures;
    /// Reused from frame to frame.
    std::vector<std::vector<std::uint8_t>> arrays;
};

}  // namespace Zuverida

#pragma once

#include "engine/runtime/state/api_materials.h"
#include "engine/runtime/state/host.h"
#include "engine/runtime/state/physics_table.h"
#include "engine/runtime/state/render_settings.h"
#include "engine/runtime/state/view_basis.h"

#include <functional>
#include <memory>
#include <vector>

namespace Zuverida {

/// The rules in which the shared library differs from the editor and from the interface with contexts, and the one in
/// which the editor's scene differs from both libraries.
struct RuntimeRevision {
    /// Opening a file again gives no further reference to it.
    bool uncountedFiles = false;
    /// Closing a file leaves its pictures on the atlas pages.
    bool closingKeepsPages = false;
    /// An emitter's identity comes from its name and not from its path.
    bool identityFromName = false;
    /// The 2D members of a 3D group are loaded with 3D tracks, whose angles turn their planes.
    bool convertsFlatTracks = false;
    /// Depth order comes from a quicksort and not from the radix sort.
    bool quicksort = false;
    /// Repeating textures start at the top of the texture and not at the top of their frame.
    bool repeatIgnoresFrameTop = false;
    /// Saved particle arrays have the shared library's layout.
    bool compactState = false;
    /// The material of every pass is registered even when the host has filtered no kind of state change out.
    bool registersEveryPass = false;
    /// The first draw of an emitter switches the depth test on only when its particles are drawn with depth; otherwise
    /// it leaves the test and writes no depth. The editor's rule: its scene sets the test that suits the effect.
    bool depthTestOnlyWithDepth = false;
    /// The items that emitters are loaded from keep no background pictures, which a host never draws.
    bool dropsBackgroundPictures = false;
    /// Whether an emitter is 3D is settled when it is bound, and a later change of its shapes does not change it.
    bool fixes3dAtBinding = false;

    static constexpr RuntimeRevision SharedLibrary()
    {
        RuntimeRevision revision{true, true, true, true, true, true, true, true};
        revision.dropsBackgroundPictures = true;
        revision.fixes3dAtBinding = true;
        return revision;
    }
};

/// What all emitters of one context have in common. The context and each of its emitters share it, so an emitter never
/// looks for a "current" context and may outlive the one that made it.
struct RuntimeEnvironment {
    /// Never null.
    std::shared_ptr<RuntimeHost> host = std::make_shared<RuntimeHost>();
    RuntimeRevision revision;
    /// The camera that the host has set; each top emitter derives its own view from it.
    VIEW_BASIS view = GetDefaultView();

    CBridgeObstacle obstacles;
    CBridgeWind winds;
    /// Set where a host may aim actions at any emitter of the context; answers null for an empty slot.
    std::function<CDoruvEmitter*(int handleSlot)> findEmitterBySlot;
    /// Set where an event may name a type of any emitter of the context: answers each emitter that has a slot and a
    /// definition, single ones and members of groups. Without it, an event finds types only in its own group.
    std::function<std::vector<CDoruvEmitter*>()> listEmitters;

    /// Never null. Contexts whose host has one set of them share it.
    std::shared_ptr<RenderStateSettings> renderSettings = std::make_shared<RenderStateSettings>();
    API_MATERIALS materials;
    /// Composes and keeps shader programs. Without one, every pass is drawn with texture stages.
    std::shared_ptr<CShaderManager> shaders;
};

}  // namespace Zuverida

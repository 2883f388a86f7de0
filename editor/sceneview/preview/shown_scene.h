#pragma once

#include "editor/sceneview/preview/scene_timeline.h"
#include "engine/model/items/tree_node.h"
#include "engine/runtime/state/emitter.h"

#include <memory>
#include <optional>
#include <vector>

namespace Zuverida {

class CDoruvCamera;
class CParticlesDoc;

/// What runs while one node of the project tree is shown: its emitter, the graphics items that stand with it, the
/// obstacles and winds that act on it and the camera that looks at it.
///
/// It needs neither a document nor a window, and leaves nothing in the items that a file would store. It keeps its
/// items alive, but must be made anew after particle types were added, removed or reordered.
class ShownScene {
public:
    /// One running emitter in the order of drawing.
    struct Layer {
        std::unique_ptr<CDoruvEmitter> emitter;
        /// A backdrop never hides what is drawn after it.
        bool isBackdrop = false;
    };

    /// Shows nothing.
    ShownScene();
    /// An emitter, an animated folder or a graphics item plays; an obstacle, a wind or a camera is shown alone.
    /// The scene starts at the beginning of its life, which `ContinueIdleStepping` takes to its visible part.
    /// Videos lie beside a document's file, and are only shown when that is given.
    ShownScene(const TreeNode& node, const CFolder& root, const CParticlesDoc* document = nullptr);
    ShownScene(const ShownScene&) = delete;
    ShownScene& operator=(const ShownScene&) = delete;
    ~ShownScene();

    /// The item whose view and background are used; null when nothing is shown.
    CItem2* GetOwner() const { return owner.get(); }
    /// It has no parts when the owner is nothing that plays.
    CDoruvEmitter& GetActiveEmitter() const { return *active; }
    bool IsPlayable() const { return active->HasEmitters(); }
    /// Whether anything changes with time.
    bool IsAnimated() const;
    /// Includes the active emitter.
    const std::vector<Layer>& GetLayers() const { return layers; }
    /// Those of all layers.
    std::vector<CDoruvEmitter*> ListParts() const;
    bool Is3d() const;
    /// Null while an item is selected.
    const CParticlesLib* GetSelectedType() const { return selectedType; }
    /// While a particle type is selected, the others are hidden unless its emitter asks to show them all.
    bool IsParticlesTypeShown(const CDoruvEmitter& part, int typeIndex) const;
    /// The owner's position in the scene now.
    VECTOR3 GetPosition() const;
    /// The owner's direction in a flat scene, in degrees, and its orientation in space, now.
    float GetAngle() const;
    QUATERNION GetOrientation() const;
    /// Milliseconds since the visible part began.
    double GetPlayTime() const { return playTime; }
    const CParticlesDoc* GetDocument() const { return document; }
    RuntimeEnvironment& GetEnvironment() const { return *environment; }
    /// For emitters that run beside the scene's own.
    const std::shared_ptr<RuntimeEnvironment>& ShareEnvironment() const { return environment; }

    /// The camera item that belongs to what is shown: the owner itself, or the one that it has chosen. It exists
    /// whether or not the scene is seen through it; while it does, the orbit's eye keeps its distance at any height.
    CDoruvCamera* GetPreviewCamera() const { return previewCamera.get(); }
    /// The preview camera while the owner's check says that the scene is seen through it; else none.
    CDoruvCamera* GetActiveViewCamera() const { return seenThroughCamera ? previewCamera.get() : nullptr; }
    /// The owner when it is an obstacle or a wind; otherwise those that the events of the effect name.
    const std::vector<std::shared_ptr<CItem2>>& GetPhysicsItems() const { return physicsItems; }
    /// The items that play on their own timelines here, each once: the owner, the emitters and graphics items that
    /// play with it, the obstacles and winds and the camera.
    std::vector<CItem2*> ListTimedItems() const;
    /// Seconds on the timelines of the camera and of the physics items.
    double GetSceneTime() const;

    void Restart();
    /// Whether the effect is still on the way to its first interval.
    bool IsIdleSteppingActive() const { return search.active; }
    /// Takes one step of that way.
    void ContinueIdleStepping();
    /// The active emitter has been given a state that lies beyond that way, which is then over.
    void EndIdleStepping() { search.active = false; }
    /// False once the effect has ended.
    bool Step(double milliseconds);
    /// Places everything on its track again, without advancing.
    void Refresh();

    /// While it lives, the runtime may work on the scene's items; it then puts back what that has left in them.
    class [[nodiscard]] ItemGuard;

    /// The way of an emitter that has just restarted to its first interval, as a scene takes it before it shows
    /// anything; `StartSearch` and `ContinueSearch` take it for any emitter as for the scene's own. It is stepped along
    /// a timeline that stands at the start of the visible part.
    struct Search {
        bool active = false;
        /// Milliseconds of steps taken.
        double searched = 0;
        SceneTimeline timeline;
    };
    static Search StartSearch(const CDoruvEmitter& emitter);
    /// One step of the way. @return whether there is more of it.
    static bool ContinueSearch(CDoruvEmitter& emitter, Search& search);

private:
    void Bind(const CFolder& root);
    void BindCompanions(const CFolder& root);
    void BindStandIns(const CFolder& root);
    void BindEventTargets(const CFolder& root);
    std::unique_ptr<CDoruvEmitter> MakeGraphicsEmitter(CGraphics& item);
    void CollectItems();

    const CParticlesDoc* document = nullptr;
    std::shared_ptr<CItem2> owner;
    const CParticlesLib* selectedType = nullptr;
    std::unique_ptr<CDoruvCamera> previewCamera;
    bool seenThroughCamera = false;
    std::vector<std::shared_ptr<CItem2>> physicsItems;
    /// All items that take part.
    std::vector<std::shared_ptr<CItem2>> items;

    std::shared_ptr<RuntimeEnvironment> environment;
    std::vector<Layer> layers;
    CDoruvEmitter* active = nullptr;

    double playTime = 0;
    Search search;
};

class ShownScene::ItemGuard {
public:
    explicit ItemGuard(const ShownScene& scene);
    ItemGuard(const ItemGuard&) = delete;
    ItemGuard& operator=(const ItemGuard&) = delete;
    ~ItemGuard();

private:
    struct Saved;
    std::vector<Saved> saved;
};

}  // namespace Zuverida

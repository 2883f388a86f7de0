#include "engine/model/items/folder.h"
#include "samples/art/pictures.h"
#include "samples/builder/effect_builder.h"
#include "samples/effects/effects.h"

namespace Zuverida {

void AddCampfire(CFolder& root)
{
    const auto fire = MakeEmitter("Campfire");
    fire->loopMode = LoopMode::BackToInterval1;
    SetShape(*fire, ShapeKind::Line, 120, 0);
    SetRange(fire->emissionRange, 80, 100);
    TypeBuilder(*fire, "Smoke").Picture(DrawGlow()).Life(2).Size(90).Velocity(120).Colours({0x404040});
    TypeBuilder(*fire, "Flame")
        .Picture(DrawGlow())
        .Additive()
        .Number(4)
        .Size(60)
        .Velocity(100, 180)
        .Colours({0xFF8020, 0x200000});
    root.InsertChild(fire);
}

}  // namespace Zuverida

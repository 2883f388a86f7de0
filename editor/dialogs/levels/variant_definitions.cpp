#include "editor/dialogs/levels/variant_definitions.h"

#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {

void CopyAsUnchanged(CParamLib& copy, CParamLib& own)
{
    copy.CopyFrom(own);
    copy.shown = false;
    copy.lodScaled = false;
    copy.lodScale = 1.0f;
}

std::shared_ptr<CParticleSystemLib> MakeVariantDefinition(const CParticleSystemLib& emitter)
{
    auto definition = std::make_shared<CParticleSystemLib>();
    definition->CreatePreviewEmitter(emitter);
    for (int number = 0; number < CParticleSystemLib::kParamCount; ++number)
        definition->GetParamOrShape(number)->shown = false;
    for (const auto& type : definition->GetParticlesTypes()) {
        for (int number = 0; number < CParticlesLib::kParamCount; ++number)
            type->GetParam(number)->shown = false;
    }
    return definition;
}

void AlignDefinition(CParticleSystemLib& definition, const CParticleSystemLib& emitter)
{
    for (int index = 0; index < emitter.GetParticlesTypeCount(); ++index) {
        const CParticlesLib& own = *emitter.GetParticlesType(index);
        int found = -1;
        for (int place = index; place < definition.GetParticlesTypeCount() && found < 0; ++place)
            found = definition.GetParticlesType(place)->key == own.key ? place : -1;
        if (found == index)
            continue;
        if (found > index) {
            definition.AddParticlesType(definition.RemoveParticlesTypeAt(found), index);
            continue;
        }
        CParticlesLib* added = definition.InsertParticlesType(index);
        if (!added)
            return;
        added->key = own.key;
        for (int number = 0; number < CParticlesLib::kParamCount; ++number)
            CopyAsUnchanged(*added->GetParam(number), *const_cast<CParticlesLib&>(own).GetParam(number));
    }
    while (definition.GetParticlesTypeCount() > emitter.GetParticlesTypeCount())
        definition.RemoveParticlesTypeAt(definition.GetParticlesTypeCount() - 1);
}

bool FollowsTypes(const CParticleSystemLib& definition, const CParticleSystemLib& emitter)
{
    if (definition.GetParticlesTypeCount() != emitter.GetParticlesTypeCount())
        return false;
    for (int index = 0; index < emitter.GetParticlesTypeCount(); ++index) {
        if (definition.GetParticlesType(index)->key != emitter.GetParticlesType(index)->key)
            return false;
    }
    return true;
}

}  // namespace Zuverida

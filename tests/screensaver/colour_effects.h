#pragma once

#include "engine/base/appended_resources.h"
#include "engine/base/file_io.h"
#include "engine/base/screensaver_settings.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "samples/builder/effect_builder.h"

#include <sys/stat.h>

namespace Zuverida {

/// A short emitter that fills the middle of the screen with one colour, 0xRRGGBB, and ends after `milliseconds`.
inline std::shared_ptr<CParticleSystemLib> MakeColourEmitter(std::string name, std::uint32_t rgb,
                                                             int milliseconds = 1200)
{
    auto emitter = MakeEmitter(name);
    emitter->duration = milliseconds;
    TypeBuilder(*emitter)
        .Number(20)
        .Life(0.3f)
        .Size(400)
        .Colours({0xFFFFFF})
        .Picture(MakeSolidImage(8, 8, 0xFF000000 | rgb), name + ".png");
    return emitter;
}

/// Red and Green at the top, then the group Blues, in which Blue plays:
///
///     Red      emitter
///     Logo     picture (not playable)
///     Green    emitter
///     Plain    folder
///       Blues    folder that plays as a group
///         Blue     emitter
inline CDoruvFileEditor MakeThreeColours()
{
    CDoruvFileEditor file;
    file.Root().InsertChild(MakeColourEmitter("Red", 0xFF0000));
    auto& logo = static_cast<CGraphicsImage&>(file.Root().InsertChild(std::make_shared<CGraphicsImage>()));
    logo.name = "Logo";
    file.Root().InsertChild(MakeColourEmitter("Green", 0x00FF00));
    auto plain = std::make_shared<CFolder>();
    plain->name = "Plain";
    auto group = std::make_shared<CFolder>();
    group->name = "Blues";
    group->animated = true;
    group->InsertChild(MakeColourEmitter("Blue", 0x0000FF));
    plain->InsertChild(std::move(group));
    file.Root().InsertChild(std::move(plain));
    return file;
}

inline Bytes EffectBytes(CDoruvFileEditor file)
{
    return file.SaveToMemory();
}

/// A copy of the template with the settings, the effect and, when there is one, the title; as the builder makes it.
inline void BuildScreensaver(const std::string& target, const ScreensaverSettings& settings, const Bytes& effect)
{
    std::vector<NamedResource> resources{{kOptionsResource, settings.ToBytes()}, {kEffectResource, effect}};
    if (!settings.title.empty())
        resources.push_back({kTitleResource, Bytes(settings.title.begin(), settings.title.end())});
    const Bytes program = ReadFile(ZUVERIDA_SCREENSAVER_TEMPLATE).value();
    if (WriteFileSafely(target, AppendResources(program, resources)))
        throw std::runtime_error("cannot write " + target);
    chmod(target.c_str(), 0755);
}

}  // namespace Zuverida

#include "editor/content/new_items.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/pictures/image_file.h"

namespace Zuverida {
namespace {

constexpr const char* kDefaultPictureName = "001.png";

/// White throughout, so that a particle's colour is its tint, with an alpha that fades to nothing at the edge.
DORUV_IMAGE DrawSoftSpot()
{
    constexpr int kSide = 64;
    constexpr float kCentre = (kSide - 1) / 2.0f;
    constexpr std::uint32_t kWhite = 0xFFFFFF;

    DORUV_IMAGE spot(kSide, kSide, PixelFormat::Bgra);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float nearness = std::max(0.0f, 1 - Length2D(x - kCentre, y - kCentre) / kCentre);
            const float alpha = nearness * nearness * (3 - 2 * nearness);
            spot.SetPixel(x, y, static_cast<std::uint32_t>(RoundToInt(alpha * 255)) << 24 | kWhite);
        }
    }
    return spot;
}

}  // namespace

std::shared_ptr<CParticleSystemLib> CreateEmitter()
{
    auto emitter = std::make_shared<CParticleSystemLib>();
    emitter->SetName(ToUtf8(Text("Particle system")));
    return emitter;
}

CParticlesLib* CreateParticlesType(CParticleSystemLib& emitter, int index)
{
    CParticlesLib* type = emitter.InsertParticlesType(index);
    if (type) {
        type->name = ToUtf8(Text("Ziridiriv"));
        type->materialLink.Resolve()->GetLayerPicture(0).InsertFiler(std::make_unique<Filer>(MakeDefaultPicture()));
    }
    return type;
}

Filer MakeDefaultPicture()
{
    Filer file;
    if (!file.LoadFromFile(ToUtf8(GetProgramFolder() + "Textures/" + kDefaultPictureName)) || !file.DecodePicture()) {
        file = {};
        file.SetData(*EncodeImage(DrawSoftSpot(), ImageFileFormat::Png));
        file.DecodePicture();
    }
    file.name = file.textureName = kDefaultPictureName;
    return file;
}

}  // namespace Zuverida

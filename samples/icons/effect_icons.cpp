#include "samples/icons/effect_icons.h"

#include "engine/graphics/atlas/page_composer.h"
#include "engine/graphics/atlas/texture_list.h"
#include "engine/model/file/effect_file.h"
#include "engine/pictures/codecs/bmp.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/rehearsal.h"
#include "engine/runtime/render/particle_sorter.h"
#include "samples/icons/canvas.h"

#include <cstring>
#include <map>

namespace Zuverida {
namespace {

constexpr int kSamplesPerPixel = 4;
/// The side of the square of the scene that an icon shows.
constexpr float kShownSide = 600;

/// One array for each attribute of a filled frame.
class FrameArrays {
public:
    explicit FrameArrays(CParticleSorter& sorter)
    {
        RenderRequest request;
        request.maxArrays = std::numeric_limits<int>::max();
        const RenderSummary frame = sorter.PrepareRenderArrays(request);
        for (int number = 0; number < frame.arrays; ++number) {
            const RENDER_ARRAY_INFO info = sorter.GetRenderArrayData(number).value();
            Array& array = arrays[info.kind] = {Bytes(info.end * info.elementSize), info.elementSize};
            sorter.SetRenderArrayData(number, array.memory.data());
        }
        sorter.FillRenderArrays();
    }

    template <class Value>
    Value Read(RenderArrayKind kind, int element) const
    {
        const Array& array = arrays.at(kind);
        Value value{};
        std::memcpy(static_cast<void*>(&value), &array.memory[element * array.elementSize], array.elementSize);
        return value;
    }

private:
    struct Array {
        Bytes memory;
        int elementSize = 0;
    };

    std::map<RenderArrayKind, Array> arrays;
};

std::vector<DORUV_IMAGE> BuildPages(CDoruvEmitter& emitter)
{
    CBridgeEmitter table;
    table.Add(emitter);
    CTextureList atlases(table);
    atlases.CreateAtlases({.width = 1024, .height = 1024, .spacing = 1});
    std::vector<DORUV_IMAGE> pages;
    ComposePages(atlases, pages);
    table.Remove(emitter);
    return pages;
}

void Draw(CDoruvEmitter& emitter, Canvas& canvas)
{
    using enum RenderArrayKind;
    const std::vector<DORUV_IMAGE> pages = BuildPages(emitter);
    CParticleSorter& sorter = GetParticleSorter(emitter);
    const FrameArrays frame(sorter);

    const VIEW_BASIS& view = emitter.GetEnvironment().view;
    const VECTOR3 down = emitter.Is3d() ? -view.up : view.up;
    const auto corner = [&](int place) {
        const int vertex = frame.Read<int>(Index, place);
        const VECTOR3 point = frame.Read<VECTOR3>(Position, vertex) / kShownSide;
        return Canvas::Corner{{0.5f + Dot(point, view.right), 0.5f + Dot(point, down)},
                              frame.Read<VECTOR2>(TextureCoordinates, vertex)};
    };

    std::map<StateChangeKind, int> state;
    while (const std::optional<RenderDraw> draw = sorter.NextRenderState()) {
        for (const STATE_CHANGE& change : draw->changes)
            state[change.kind] = change.value;
        const DORUV_IMAGE& page = pages.at(state[StateChangeKind::Texture]);
        const bool additive = state[StateChangeKind::Blending] == static_cast<int>(BlendMode::Add);
        for (int place = draw->firstIndex; place < draw->firstIndex + draw->indexCount; place += 3) {
            const Paint tint = ToPaint(frame.Read<std::uint32_t>(Colour, frame.Read<int>(Index, place)));
            canvas.Fill({corner(place), corner(place + 1), corner(place + 2)}, page, tint, additive);
        }
    }
}

DORUV_IMAGE DrawIcon(CItem2& item, int seconds, int side)
{
    Rehearsal effect(item);
    if (effect.Is3d()) {
        const VECTOR3 eye = item.camera.GetEyePosition(Camera::kReferenceHeight);
        SetGlobalView(effect.GetEnvironment().view, eye, -eye, ViewMode::Parallel);
    }
    effect.Play(1000 * seconds);

    Canvas canvas(side * kSamplesPerPixel, Rgb(item.backgroundColour));
    Draw(effect, canvas);
    return canvas.Shrink(kSamplesPerPixel);
}

}  // namespace

void AddEffectIcons(CDoruvFileEditor& file, int seconds)
{
    // Playing leaves traces in the items, so it is done in a copy.
    CDoruvFileEditor copy;
    copy.Restore(file.TakeSnapshot());

    std::vector<SharedBytes>& images = file.icons.images;
    for (int index = 0; index < file.Root().GetChildCount(); ++index) {
        const DORUV_IMAGE icon = DrawIcon(*copy.Root().Children()[index], seconds, file.icons.width);
        file.Root().Children()[index]->iconIndex = kFirstItemIcon + static_cast<int>(images.size());
        // Closed and open, it looks the same.
        images.insert(images.end(), 2, ShareBytes(EncodeBitmapFile(icon, file.icons.bitsPerPixel).value()));
    }
}

}  // namespace Zuverida

// The cells on a layer's rows: its texture and stage settings, the slot and UV set of a model, and the value type and
// period of each key row of its transform.

#include "editor/editors/materials/material_track_window.h"

#include "editor/editors/materials/material_cells.h"
#include "editor/editors/materials/material_run.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/graphics/meshes/mesh_material.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/emitter/particle_type.h"

#include <array>

namespace Zuverida {
namespace {

// The kinds of cells, by which the window finds them.
enum CellTag {
    kFlipTag = 4782456,
    kAddressUTag = 1573673,
    kAddressVTag = 1573674,
    kTimeModeTag = 343389,
    kTextureIndexTag = 343390,
    kUvSetTag = 343391,
    kBlendingTag = 683416,
    kOperationTag = 452456,
    kArgumentTag = 674452,
    kValueTypeTag = 5489315,
    kPeriodTag = 867939,
};

/// Wide enough for the names that models give their slots, such as "Empty Material".
constexpr int kModelCellWidth = 140;

/// Short names in the cell; the menu adds what they mean.
constexpr std::array<const char*, 7> kOperationMarks{"S1", "S2", "+", "-", "x", "x2", "x4"};
constexpr std::array<const char*, 3> kArgumentMarks{"Cur", "Dif", "Tex"};

template <std::size_t N>
std::vector<CElementMaterialList::Entry> Marked(const std::array<const char*, N>& marks,
                                                std::vector<CElementMaterialList::Entry> entries)
{
    for (std::size_t i = 0; i < entries.size() && i < N; ++i) {
        entries[i].description = entries[i].text;
        entries[i].text = marks[i];
    }
    return entries;
}

/// The models of what is edited, else null.
const CMeshListLib* GetShownModels()
{
    const MaterialEditorRun* run = MaterialEditorRun::GetActive();
    return run ? run->GetShownModels() : nullptr;
}

/// One entry for each material slot of the model, and for the layer's own index: the slot's name, else its number.
/// A slot that no base layer covers is marked.
std::vector<CElementMaterialList::Entry> GetTextureIndexEntries(const CTrackMaterial& layer,
                                                                const CTimelineMaterial& composition)
{
    const CMeshListLib* models = GetShownModels();
    const int slots = models ? models->GetMaterialCount() : 0;
    const int count = std::max(slots, layer.pictureData.textureIndex + 1);
    std::vector<CElementMaterialList::Entry> entries;
    for (int i = 0; i < count; ++i) {
        const MESH_MATERIAL* slot = i < slots ? models->GetMaterial(i) : nullptr;
        QString text = slot && !slot->name.empty() ? QString::fromStdString(slot->name) : QString::number(i + 1);
        bool used = false;
        for (const CTrackMaterial* each : composition.GetLayers())
            used = used || (each->IsChainHead(LayerGrouping::Multitexture) && each->pictureData.textureIndex == i);
        entries.push_back({used ? text : ">" + text, i, {}});
    }
    return entries;
}

/// The model's UV sets that the layer's slot may read, by the names that its parts give them.
std::vector<CElementMaterialList::Entry> GetUvSetEntries(const CTrackMaterial& layer)
{
    const CMeshListLib* models = GetShownModels();
    int sets = models ? models->GetUvSetCount() : 0;
    if (sets == 0)
        sets = layer.pictureData.uvSet + 1;
    std::vector<CElementMaterialList::Entry> entries;
    if (sets <= 1 || !models)
        return entries;
    for (int i = 0; i < sets; ++i) {
        QStringList names;
        for (int number = 0; number < models->GetModelCount(); ++number) {
            const MESH_MODEL* model = models->GetModel(number);
            if (!model)
                continue;
            for (const MESH_PART& part : model->parts) {
                if (part.FindSubMesh(layer.pictureData.textureIndex) == MESH_PART::kNoSubMesh ||
                    !IsIndexBelow(i, part.uvSets.size()))
                    continue;
                const QString name = QString::fromStdString(part.uvSets[static_cast<std::size_t>(i)].name);
                if (!name.isEmpty() && !names.contains(name))
                    names.push_back(name);
            }
        }
        if (!names.isEmpty())
            entries.push_back({names.join(' '), i, {}});
    }
    return entries;
}

/// The layer is the first of its multitexture group, or in none: it has no stage before it.
bool IsBaseLayer(const CTrackMaterial& layer)
{
    return layer.IsChainHead(LayerGrouping::Multitexture);
}

bool HeadUsesShaders(const CTrackMaterial& layer)
{
    return layer.GetChainHead(LayerGrouping::Multitexture).pictureData.technique != 0;
}

/// What a period in seconds is multiplied by to be shown.
double GetPeriodScale(const CTrackMaterial& layer)
{
    const double duration = layer.GetDuration();
    return layer.IsLifeBased() && duration > 0 ? 100 / duration : 1;
}

/// Over a particle's life a period reads as per cent of it, over time as minutes, seconds and frames. Whichever it
/// reads as, it lies between a tenth of a second and `latest` seconds, and a pixel of a drag moves it by a hundredth of
/// a second.
ValuerRange GetPeriodRange(const CTrackMaterial& layer, double latest)
{
    const double scale = GetPeriodScale(layer);
    return {layer.IsLifeBased() ? ValueKind::Percent : ValueKind::ShortTimeFrames, 0.1 * scale, latest * scale,
            0.01 * scale};
}

/// A period, written in the unit of the layer's time mode as it is now.
class PeriodCell : public CElementValuer {
public:
    PeriodCell(std::unique_ptr<CValuerElement> valuer, const CTrackMaterial& layer, std::function<double()> getLatest)
        : CElementValuer(std::move(valuer)), layer(layer), getLatest(std::move(getLatest))
    {
    }

    void Paint(QPainter& painter, const GridRect& rect) override
    {
        // The mode and the duration of the layer may have changed.
        const ValuerRange range = GetPeriodRange(layer, getLatest());
        const ValuerRange& now = GetValuer().GetRange();
        if (now.kind != range.kind || now.min != range.min || now.max != range.max || now.step != range.step)
            GetValuer().SetRange(range);
        CElementValuer::Paint(painter, rect);
    }

    bool IsEnabled() const override { return CElementValuer::IsEnabled() && !layer.locked; }

private:
    const CTrackMaterial& layer;
    std::function<double()> getLatest;
};

}  // namespace

void CTrackMaterialWnd::InitTrackRow(TrackRow& row, CTrack& track)
{
    CTrackWnd::InitTrackRow(row, track);
    auto& layer = static_cast<CTrackMaterial&>(track);
    // The layer's row opens onto its anchor, position, scale and rotation rows; the opacity has no use here.
    for (int i = 0; i < row.GetChildCount(); ++i) {
        GRID_ROW* group = row.GetChild(i);
        if (group->data != &track.GetTransform())
            continue;
        // The transform's own row stays open but hidden, so that the layer's row opens onto its key rows.
        group->SetExpanded(true);
        group->shown = false;
        group->followsParent = false;
        for (int k = 0; k < group->GetChildCount(); ++k) {
            GRID_ROW* keys = group->GetChild(k);
            const bool opacity = keys->data == &track.GetTransform().opacity;
            keys->followsParent = !opacity;
            keys->shown = false;
            if (!opacity)
                AddKeyCells(*keys, layer, *static_cast<CKeyArray*>(keys->data));
        }
    }
    row.SetExpanded(track.expanded);
    AddLayerCells(row, layer);
}

void CTrackMaterialWnd::AddLayerCells(TrackRow& row, CTrackMaterial& layer)
{
    PICTURE_DATA& data = layer.pictureData;
    GRID_COLUMN* texture = FindColumnById(kColumnParent);
    GRID_COLUMN* blending = FindColumnById(kColumnComment);
    const auto add = [&](GRID_COLUMN* column, std::unique_ptr<CElementMaterialList> cell) {
        cell->SetCell(column, &row);
        return static_cast<CElementMaterialList*>(&InsertElement(std::move(cell)));
    };
    const auto make = [&](int tag, int x, int width, std::vector<CElementMaterialList::Entry> entries,
                          std::function<int()> read, std::function<void(int)> write) {
        return std::make_unique<CElementMaterialList>(tag, layer, x, 3, width, 13, std::move(entries), std::move(read),
                                                      std::move(write));
    };

    add(texture, make(
                     kFlipTag, 2, 114, GetFlipEntries(),
                     [&data] { return GetFlipEntry(data.flipX, data.flipY, data.randomFlip); },
                     [&data](int entry) { SetFlipEntry(entry, data.flipX, data.flipY, data.randomFlip); }));
    add(texture,
        make(
            kAddressUTag, 121, 75, GetAddressEntries("U: "), [&data] { return static_cast<int>(data.addressU); },
            [&data](int value) { data.addressU = static_cast<TextureAddress>(value); }));
    add(texture,
        make(
            kAddressVTag, 201, 75, GetAddressEntries("V: "), [&data] { return static_cast<int>(data.addressV); },
            [&data](int value) { data.addressV = static_cast<TextureAddress>(value); }));
    add(texture, make(
                     kTimeModeTag, 281, 124, GetTimeModeEntries(), [&layer] { return layer.IsLifeBased() ? 1 : 0; },
                     [this, &layer](int value) {
                         const double duration = GetTimeline().GetDuration();
                         layer.SetLifeBased(value == 1);
                         if (value == 1) {
                             // Keys made over another length of the material keep their place in a life: their
                             // periods and times follow the length that the material has now.
                             const double length = layer.sourceLength;
                             if (length > 0 && duration > 0 && duration != length)
                                 for (CKeyArray* keys : {static_cast<CKeyArray*>(&layer.GetTransform().anchor),
                                                         static_cast<CKeyArray*>(&layer.GetTransform().position),
                                                         static_cast<CKeyArray*>(&layer.GetTransform().scale),
                                                         static_cast<CKeyArray*>(&layer.GetTransform().rotation)})
                                     keys->loopPeriod /= duration / length;
                             layer.SetTimeScale(duration, length > 0 ? length : duration);
                         }
                         layer.MarkStepsForRebuild();
                     }));

    CElementMaterialList* blend = add(
        blending, make(
                      kBlendingTag, 2, 104, GetBlendingEntries(), [&data] { return static_cast<int>(data.blending); },
                      [&data](int value) { data.blending = static_cast<BlendMode>(value); }));
    blend->isShown = [&layer] { return IsBaseLayer(layer); };

    // Colour, then alpha: first argument, operation, second argument. A base layer has no stage before it, so its
    // Current means its texture.
    int x = 140;
    for (StageCombiner* combiner : {&data.colour, &data.alpha}) {
        const bool alpha = combiner == &data.alpha;
        const auto argument = [&layer](StageArgument& stored) {
            return std::pair{std::function<int()>([&layer, &stored] {
                                 const int value = static_cast<int>(stored);
                                 return IsBaseLayer(layer) && value == 0 ? 2 : value;
                             }),
                             std::function<void(int)>([&layer, &stored](int value) {
                                 stored = static_cast<StageArgument>(IsBaseLayer(layer) && value == 0 ? 2 : value);
                             })};
        };
        const auto [read1, write1] = argument(combiner->argument1);
        const auto [read2, write2] = argument(combiner->argument2);
        CElementMaterialList* first =
            add(blending, make(kArgumentTag + (alpha ? 1 : 0) + 8, x, 50,
                               Marked(kArgumentMarks, GetArgumentEntries(alpha)), read1, write1));
        CElementMaterialList* operation = add(
            blending, make(
                          kOperationTag + (alpha ? 1 : 0), x + 52, 46, Marked(kOperationMarks, GetOperationEntries()),
                          [combiner] { return static_cast<int>(combiner->operation); },
                          [combiner](int value) { combiner->operation = static_cast<StageOperation>(value); }));
        CElementMaterialList* second =
            add(blending, make(kArgumentTag + (alpha ? 1 : 0) + 4, x + 100, 50,
                               Marked(kArgumentMarks, GetArgumentEntries(alpha)), read2, write2));
        for (CElementMaterialList* cell : {first, operation, second}) {
            cell->isShown = [&layer] { return !HeadUsesShaders(layer); };
        }
        first->isUsable = [combiner] { return combiner->operation != StageOperation::Argument2; };
        first->caption = alpha ? "A:" : "RGB:";
        first->captionGap = alpha ? 16 : 30;
        second->isUsable = [combiner] { return combiner->operation != StageOperation::Argument1; };
        x += 168;
    }

    // Which material slot of a 3D model the layer covers, and which of the model's UV sets it reads.
    CElementMaterialList* textureIndex =
        add(blending, make(
                          kTextureIndexTag, x - 14, kModelCellWidth, {}, [&data] { return data.textureIndex; },
                          [&data](int value) { data.textureIndex = value; }));
    textureIndex->entrySource = [this, &layer] {
        return material ? GetTextureIndexEntries(layer, material->composition)
                        : std::vector<CElementMaterialList::Entry>{};
    };
    // With one entry it shows "1", greyed.
    textureIndex->isShown = [&layer] { return IsBaseLayer(layer); };
    textureIndex->isUsable = [textureIndex] { return textureIndex->GetItemCount() > 1; };
    textureIndex->Refill();
    CElementMaterialList* uvSet =
        add(blending, make(
                          kUvSetTag, x - 10 + kModelCellWidth, kModelCellWidth, {}, [&data] { return data.uvSet; },
                          [&data](int value) { data.uvSet = value; }));
    uvSet->entrySource = [&layer, &data] {
        std::vector<CElementMaterialList::Entry> entries = GetUvSetEntries(layer);
        // A set that the model does not offer is none: the layer reads the first.
        if (data.uvSet >= static_cast<int>(entries.size()))
            data.uvSet = 0;
        return entries;
    };
    uvSet->isShown = [this, &layer, uvSet] {
        return IsBaseLayer(layer) && HasModelCells() && uvSet->GetItemCount() > 1;
    };
    uvSet->Refill();
}

void CTrackMaterialWnd::AddKeyCells(GRID_ROW& row, CTrackMaterial& layer, CKeyArray& keys)
{
    // The value type of the transform's quantity, and the period over which its keys repeat.
    auto type = std::make_unique<CElementMaterialList>(
        kValueTypeTag, layer, 201, 3, 75, 13, GetValueTypeEntries(),
        [&keys] { return static_cast<int>(keys.GetMode()); },
        [&layer, &keys](int value) {
            keys.mode = static_cast<KeyMode>(value);
            layer.MarkStepsForRebuild();
        });
    type->SetCell(FindColumnById(kColumnParent), &row);
    InsertElement(std::move(type));

    auto period = std::make_unique<CValuerElement>(
        GetPeriodRange(layer, GetLatestFrameTime()),
        ValueBinding{[&layer, &keys] { return keys.loopPeriod * GetPeriodScale(layer); },
                     [this, &layer, &keys](double shown) {
                         // Over a particle's life the period reads as per cent of the layer's
                         // duration.
                         const double value = shown / GetPeriodScale(layer);
                         if (value == keys.loopPeriod)
                             return;
                         keys.loopPeriod = value;
                         layer.MarkStepsForRebuild();
                         update();
                     }});
    period->getFps = [this] { return GetFrameRateOf(); };
    auto cell = std::make_unique<PeriodCell>(std::move(period), layer, [this] { return GetLatestFrameTime(); });
    cell->SetCell(FindColumnById(kColumnParent), &row);
    cell->modelBound = true;
    cell->SetPosition(281, 3);
    cell->cx = 90;
    InsertElement(std::move(cell));
}

std::pair<double, double> CTrackMaterialWnd::GetLoopPeriodLimits(const CTrack& track, const CKeyArray&) const
{
    const auto& layer = static_cast<const CTrackMaterial&>(track);
    const ValuerRange range = GetPeriodRange(layer, GetLatestFrameTime());
    const double scale = GetPeriodScale(layer);
    return {range.min / scale, range.max / scale};
}

void CTrackMaterialWnd::SetLoopPeriod(CTrack& track, CKeyArray& keys, double seconds)
{
    keys.loopPeriod = seconds;
    static_cast<CTrackMaterial&>(track).MarkStepsForRebuild();
}

bool CTrackMaterialWnd::HasModelCells() const
{
    // Without a model a slot has no UV sets to choose: the time area keeps the room.
    if (GetShownModels())
        return true;
    if (material)
        for (const CTrackMaterial* layer : material->composition.GetLayers())
            if (layer->pictureData.textureIndex > 0)
                return true;
    return false;
}

}  // namespace Zuverida

#include "engine/model/emitter/emitter_definition.h"

#include "engine/base/archive.h"
#include "engine/model/items/folder.h"

#include <algorithm>

namespace Zuverida {

namespace {

using TypeOrder = std::vector<const CParticlesLib*>;

void AppendWithDescendants(const CParticlesLib& type, TypeOrder& order)
{
    order.push_back(&type);
    for (const auto& other : type.GetOwner().GetParticlesTypes()) {
        if (other->IsChildOf(type))
            AppendWithDescendants(*other, order);
    }
}

bool IsInBlockOf(const CParticlesLib& type, const CParticlesLib& head)
{
    return &type == &head || type.IsDescendantOf(head);
}

/// `order` names every type once.
void Reorder(std::vector<std::unique_ptr<CParticlesLib>>& types, const TypeOrder& order)
{
    std::ranges::sort(types, {}, [&](const auto& type) { return std::ranges::find(order, type.get()); });
}

}  // namespace

CParticleSystemLib::CParticleSystemLib()
    : curves{CParamSystemTint(),       CParamSystemZoom(),   CParamSystemLife(),
             CParamSystemNumber(),     CParamSystemSize(),   CParamSystemVelocity(),
             CParamSystemWeight(),     CParamSystemSpin(),   CParamSystemAngularVelocity(),
             CParamSystemMotionRand(), CParamSystemVisible()}
{
    SetDefaults();
}

CParticleSystemLib::~CParticleSystemLib() = default;

bool CParticleSystemLib::IsPlayableUnit() const
{
    for (const CFolder* folder = GetParent(); folder; folder = folder->GetParent()) {
        if (folder->animated)
            return false;
    }
    return Is3d(true) && !types.empty();
}

void CParticleSystemLib::SetDefaults()
{
    ResetPlacement();
    ResetDerived();
    FreeModel();
    name.clear();
    types.clear();
    static_cast<EmitterSettings&>(*this) = {};
    static_cast<EmissionSettings&>(*this) = {};
    shapes.CreateShapes();
    for (int number = 0; number < kParamCount; ++number) {
        CParamLib& curve = *GetParamOrShape(number);
        curve = CParamLib(curve.GetDescriptor().kind);
        curve.ResetToDefault();
    }
}

void CParticleSystemLib::CopyFrom(CParticleSystemLib& source)
{
    ArchiveContext context{.handleScale = source.GetTrack(false).handleScale};
    // The copy shares the materials that the source shares.
    for (const auto& type : source.types) {
        if (type->materialLink.library)
            context.materials = type->materialLink.library;
    }
    CopyThroughMemory(*this, source, context);
}

void CParticleSystemLib::CreatePreviewEmitter(const CParticleSystemLib& source)
{
    SetDefaults();
    for (int number = 0; number < kParamCount; ++number)
        GetParamOrShape(number)->SetEnabled(false);

    for (const auto& original : source.types) {
        CParticlesLib& copy = *InsertParticlesType();
        copy.key = original->key;
        for (int number = 0; number < CParticlesLib::kParamCount; ++number) {
            CParamLib& curve = *copy.GetParam(number);
            curve.CopyFrom(*original->GetParam(number));
            curve.lodScaled = false;
            curve.lodScale = 1.0f;
        }
    }
}

const CParamLib& CParticleSystemLib::Curve(EmitterParam param) const
{
    switch (param) {
    case EmitterParam::Shape:
        return shapes.GetCurrent().sizeCurve;
    case EmitterParam::EmissionRange:
        return emissionRange;
    case EmitterParam::Angle:
        return turningAngle;
    default:
        return curves[static_cast<std::size_t>(param) - static_cast<std::size_t>(EmitterParam::Tint)];
    }
}

CParamLib* CParticleSystemLib::GetParamOrShape(int number)
{
    return number >= 0 && number < kParamCount ? &Curve(static_cast<EmitterParam>(number)) : nullptr;
}

bool CParticleSystemLib::HasSameParams(const CParticleSystemLib& other) const
{
    return std::ranges::equal(types, other.types, [](const auto& a, const auto& b) { return a->HasSameParams(*b); });
}

bool CParticleSystemLib::Is3d(bool countForced) const
{
    return shapes.GetCurrent().Is3d() || (countForced && forced3d) ||
           std::ranges::any_of(types, &CParticlesLib::IsShape3d);
}

void CParticleSystemLib::ResetShapes(const ShapeSourceProvider* provider)
{
    shapes.GetCurrent().PrepareSource(provider);
    for (const auto& type : types)
        type->shapes.GetCurrent().PrepareSource(provider);
}

CParticlesLib* CParticleSystemLib::GetParticlesType(int index) const
{
    return index >= 0 && index < GetParticlesTypeCount() ? types[index].get() : nullptr;
}

int CParticleSystemLib::IndexOf(const CParticlesLib& type) const
{
    const auto found = std::ranges::find(types, &type, &std::unique_ptr<CParticlesLib>::get);
    return found == types.end() ? -1 : static_cast<int>(found - types.begin());
}

int CParticleSystemLib::FindParticlesTypeByKey(int key) const
{
    const auto found = std::ranges::find(types, key, &CParticlesLib::key);
    return found == types.end() ? -1 : static_cast<int>(found - types.begin());
}

std::unique_ptr<CParticlesLib> CParticleSystemLib::CreateParticlesType()
{
    return std::make_unique<CParticlesLib>(*this);
}

CParticlesLib* CParticleSystemLib::InsertParticlesType(int index)
{
    return AddParticlesType(CreateParticlesType(), index);
}

CParticlesLib* CParticleSystemLib::AddParticlesType(std::unique_ptr<CParticlesLib> type, int index)
{
    if (GetParticlesTypeCount() >= kMaxTypes)
        return nullptr;
    type->owner = this;
    return types.insert(GetParticlesType(index) ? types.begin() + index : types.end(), std::move(type))->get();
}

std::unique_ptr<CParticlesLib> CParticleSystemLib::RemoveParticlesTypeAt(int index)
{
    if (!GetParticlesType(index))
        return nullptr;
    std::unique_ptr<CParticlesLib> type = std::move(types[index]);
    types.erase(types.begin() + index);
    return type;
}

void CParticleSystemLib::DeleteParticlesTypeAt(int index)
{
    // The block is gathered first: ancestry cannot be followed through a list that is being emptied.
    const TypeOrder block = GetTypeBlock(index);
    std::erase_if(types, [&](const auto& type) { return std::ranges::count(block, type.get()) > 0; });
}

void CParticleSystemLib::BreakCircles()
{
    std::vector<CParticlesLib*> circular;
    for (const auto& type : types) {
        if (type->IsDescendantOf(*type))
            circular.push_back(type.get());
    }
    for (CParticlesLib* type : circular)
        type->parentKey = 0;
}

void CParticleSystemLib::SortParticlesTypes()
{
    BreakCircles();
    TypeOrder order;
    for (const auto& type : types) {
        if (!type->GetParentParticles())
            AppendWithDescendants(*type, order);
    }
    Reorder(types, order);
}

std::vector<const CParticlesLib*> CParticleSystemLib::GetTypeBlock(int index) const
{
    TypeOrder block;
    if (const CParticlesLib* head = GetParticlesType(index)) {
        for (const auto& type : types) {
            if (IsInBlockOf(*type, *head))
                block.push_back(type.get());
        }
    }
    return block;
}

bool CParticleSystemLib::SwapTypeBlocks(int index)
{
    const CParticlesLib* head = GetParticlesType(index);
    if (!head)
        return false;
    const auto sibling = std::find_if(types.begin() + index + 1, types.end(), [&](const auto& type) {
        return type->GetParentParticles() == head->GetParentParticles();
    });
    if (sibling == types.end())
        return false;

    // A child can lie anywhere behind its parent, so the two blocks may be interleaved with other types. Those keep
    // their places, and the places of the two blocks are filled with the second one, then the first.
    TypeOrder order = GetTypeBlock(static_cast<int>(sibling - types.begin()));
    const TypeOrder first = GetTypeBlock(index);
    if (std::ranges::any_of(first, [&](const CParticlesLib* type) { return std::ranges::count(order, type) > 0; }))
        return false;
    order.insert(order.end(), first.begin(), first.end());

    std::vector<std::size_t> places;
    std::vector<std::unique_ptr<CParticlesLib>> moved(order.size());
    for (std::size_t place = 0; place < types.size(); ++place) {
        const auto found = std::ranges::find(order, types[place].get());
        if (found != order.end()) {
            places.push_back(place);
            moved[found - order.begin()] = std::move(types[place]);
        }
    }
    for (std::size_t slot = 0; slot < places.size(); ++slot)
        types[places[slot]] = std::move(moved[slot]);
    return true;
}

}  // namespace Zuverida

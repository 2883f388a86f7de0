#include "engine/curves/keys/property_tree.h"

#include "engine/base/archive.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

/// No tree is anywhere near as deep; the editor indents by the depth.
constexpr int kMaxDepth = 1000;

CPossibility* AsGroup(CNode& node)
{
    return node.IsList() ? static_cast<CPossibility*>(&node) : nullptr;
}

}  // namespace

CTrack* CNode::GetTrack() const
{
    return owner ? owner->GetTrack() : nullptr;
}

int CPossibility::GetDepth() const
{
    int depth = -1;
    for (const CPossibility* group = this; group && group->GetKind() != NodeKind::Root; group = group->GetOwner())
        depth += group->HasRow() ? 1 : 0;
    return depth;
}

CNode& CPossibility::InsertNode(std::unique_ptr<CNode> node, int index)
{
    node->owner = this;
    const auto place = index >= 0 && index < GetChildCount() ? children.begin() + index : children.end();
    return **children.insert(place, std::move(node));
}

void CPossibility::Remove(int index)
{
    if (index >= 0 && index < GetChildCount())
        children.erase(children.begin() + index);
}

void CPossibility::TakeChildren(CPossibility& other)
{
    children = std::exchange(other.children, {});
    for (const auto& child : children)
        child->owner = this;
}

CPossibility* CPossibility::FindGroup(GroupType type) const
{
    for (const auto& child : children) {
        CPossibility* group = AsGroup(*child);
        if (group && group->GetGroupType() == type)
            return group;
    }
    return nullptr;
}

std::vector<CProperty*> CPossibility::GetProperties() const
{
    std::vector<CProperty*> properties;
    for (const auto& child : children) {
        if (const CPossibility* group = AsGroup(*child))
            std::ranges::copy(group->GetProperties(), std::back_inserter(properties));
        else
            properties.push_back(static_cast<CProperty*>(child.get()));
    }
    return properties;
}

std::vector<CKeyArray*> CPossibility::GetKeyArrays(KeyKind kind) const
{
    std::vector<CKeyArray*> arrays;
    for (const CProperty* property : GetProperties()) {
        for (CKeyArray* keys : property->GetKeyArrays()) {
            if (kind == KeyKind::None || keys->GetKind() == kind)
                arrays.push_back(keys);
        }
    }
    return arrays;
}

void CPossibility::SerializeProperties(Archive& archive, PropertyType type)
{
    const std::size_t count = archive.TransferCount(children.size());
    if (archive.IsStoring()) {
        for (CProperty* property : GetProperties())
            property->Serialize(archive);
        return;
    }
    DeleteChildren();
    for (std::size_t i = 0; i < count; ++i)
        Insert(CProperty::Create(type)).Serialize(archive);
}

void CPossibilityList::Serialize(Archive& archive)
{
    std::vector<CPossibility*> groups;
    for (int i = 0; i < GetChildCount(); ++i) {
        CPossibility* group = AsGroup(GetChild(i));
        if (group && group->GetGroupType() != GroupType::Path)
            groups.push_back(group);
    }
    if (archive.IsLoading())
        DeleteChildren();

    archive.TransferList(groups, [&](CPossibility*& group) {
        NodeKind kind = NodeKind::Group;
        GroupType type = group ? group->GetGroupType() : GroupType::Plain;
        archive.TransferEnum(kind, NodeKind::Group, NodeKind::Group);
        archive.TransferEnum(type, GroupType::SpecialEffect);
        if (archive.IsLoading())
            group = &Insert(Create(type));
        group->Serialize(archive);
    });
}

CProperty::CProperty(std::string caption, std::vector<CKeyArray*> keyArrays)
    : CNode(std::move(caption)), arrays(std::move(keyArrays))
{
}

int CProperty::GetDepth()
{
    if (depth == kUnknownDepth && GetOwner())
        depth = GetOwner()->GetDepth() + 1;
    return depth;
}

void CProperty::DeselectKeys()
{
    for (CKeyArray* keys : arrays)
        keys->DeselectAll();
}

void CProperty::SetLocked(bool on)
{
    if (on) {
        DeselectKeys();
        selected = false;
    }
    locked = on;
}

void CProperty::Serialize(Archive& archive)
{
    depth = std::clamp(archive.Exchange(depth), kUnknownDepth, kMaxDepth);
    // Stored as the text shown, and read back as such.
    if (archive.IsStoring())
        archive.Exchange(archive.context.GetStoredText(name));
    else
        archive.Transfer(name);
    archive.Transfer(selected);
    archive.Require(archive.TransferCount(arrays.size()) == arrays.size(), "wrong number of key arrays");
    for (CKeyArray* keys : arrays)
        keys->Serialize(archive);
}

}  // namespace Zuverida

#pragma once

// The tree of keyed properties that every track owns: a root list of groups, which hold properties (or, in the
// editor, further groups), which hold key arrays.

#include "engine/curves/keys/key_array.h"

#include <memory>
#include <string>
#include <vector>

namespace Zuverida {

class CPossibility;
class CProperty;
class CTrack;

/// Stored.
enum class NodeKind { Root, Group, Property };
enum class GroupType { Plain, Transform, Mask, Wind, SpecialEffect, Path };
enum class PropertyType { Transform = 1, Wind, Mask, Path };

/// How a click changes a selection: plainly, with Control, with Shift.
enum class SelectMode { Replace, Toggle, Extend };

/// Selects every element between the first and the last selected one. `flagOf(element)` gives its `bool&`.
template <typename Element, typename FlagOf>
void FillSelectionGaps(const std::vector<Element>& elements, FlagOf flagOf)
{
    std::size_t end = elements.size();
    while (end > 0 && !flagOf(elements[end - 1]))
        --end;
    bool inside = false;
    for (std::size_t i = 0; i < end; ++i)
        inside = flagOf(elements[i]) = inside || flagOf(elements[i]);
}

class CNode {
public:
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode() = default;

    /// A language key, or a text that has none and is shown as it is.
    std::string name;

    virtual NodeKind GetKind() const = 0;
    bool IsList() const { return GetKind() != NodeKind::Property; }
    /// The group that holds this node; null for a root and for a node that was not inserted yet.
    CPossibility* GetOwner() const { return owner; }
    /// The track whose tree this is, if any.
    virtual CTrack* GetTrack() const;

protected:
    explicit CNode(std::string caption) : name(std::move(caption)) {}

private:
    friend class CPossibility;
    CPossibility* owner = nullptr;
};

/// A group node. It owns its children.
class CPossibility : public CNode {
public:
    explicit CPossibility(std::string caption = {}) : CNode(std::move(caption)) {}

    /// A new group with the properties of its type. Null for a path group, which needs keys, and for unknown types.
    static std::unique_ptr<CPossibility> Create(GroupType type);

    NodeKind GetKind() const override { return NodeKind::Group; }
    virtual GroupType GetGroupType() const { return GroupType::Plain; }
    /// Without a row of its own, a group's properties are listed directly under the enclosing row.
    virtual bool HasRow() const { return true; }
    /// The indentation of the group's row: 0 at the top, and one less for a group without a row.
    int GetDepth() const;
    virtual void Serialize(Archive&) {}

    int GetChildCount() const { return static_cast<int>(children.size()); }
    CNode& GetChild(int index) const { return *children[index]; }
    /// An index outside the list, such as -1, means the end.
    template <typename Node>
    Node& Insert(std::unique_ptr<Node> node, int index = -1)
    {
        return static_cast<Node&>(InsertNode(std::move(node), index));
    }
    /// Deletes the child; ignores a bad index.
    void Remove(int index);
    void DeleteChildren() { children.clear(); }
    /// Replaces the children by those of `other`, which is left empty.
    void TakeChildren(CPossibility& other);

    /// The first child group of a type, or null.
    CPossibility* FindGroup(GroupType type) const;
    /// Every property below this node, depth first.
    std::vector<CProperty*> GetProperties() const;
    /// The key arrays of those properties, in order: all, or those of one kind.
    std::vector<CKeyArray*> GetKeyArrays(KeyKind kind = KeyKind::None) const;

protected:
    /// The record of a group that holds properties of one type.
    void SerializeProperties(Archive& archive, PropertyType type);

private:
    CNode& InsertNode(std::unique_ptr<CNode> node, int index);

    std::vector<std::unique_ptr<CNode>> children;
};

/// The root of a tree, which holds only groups. Path groups are not stored.
class CPossibilityList final : public CPossibility {
public:
    explicit CPossibilityList(CTrack* owningTrack = nullptr) : track(owningTrack) {}

    NodeKind GetKind() const override { return NodeKind::Root; }
    CTrack* GetTrack() const override { return track; }
    /// Reading replaces every group.
    void Serialize(Archive& archive) override;

private:
    CTrack* track;
};

/// A leaf with a fixed set of key arrays. Select it through its track, which keeps the timeline's selection whole.
class CProperty : public CNode {
public:
    /// Null for a path property, which needs keys, and for unknown types.
    static std::unique_ptr<CProperty> Create(PropertyType type);

    bool selected = false;

    NodeKind GetKind() const final { return NodeKind::Property; }
    virtual PropertyType GetPropertyType() const = 0;
    bool IsSelectable() const { return GetPropertyType() == PropertyType::Mask; }
    bool HasLockBox() const { return IsSelectable(); }
    /// One more than the group's when first asked, and kept from then on, also in the record.
    int GetDepth();

    const std::vector<CKeyArray*>& GetKeyArrays() const { return arrays; }
    void DeselectKeys();

    /// The keys of a locked property cannot be selected; locking deselects them and the property. Not stored.
    bool IsLocked() const { return locked; }
    void SetLocked(bool on);

    void Serialize(Archive& archive);

protected:
    /// The arrays are the subclass's own members, or borrowed for the property's life.
    CProperty(std::string caption, std::vector<CKeyArray*> keyArrays);

private:
    static constexpr int kUnknownDepth = -1;

    std::vector<CKeyArray*> arrays;
    int depth = kUnknownDepth;
    bool locked = false;
};

}  // namespace Zuverida

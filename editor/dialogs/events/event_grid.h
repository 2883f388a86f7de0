#pragma once

#include "editor/dialogs/lists/list_grid.h"
#include "engine/model/emitter/event_list.h"

#include <optional>

namespace Zuverida {

class CParticlesDoc;
class CParticleSystemLib;
struct TreeNode;

/// The columns of the event grid.
enum EventColumn { kEventOnColumn = 0, kEventKindColumn = 1, kEventTargetColumn = 2, kEventActionColumn = 3 };

/// The grid of the event dialog: a row for each event of the list, whose cells write into it at once.
class CGridEventWnd : public ListGridWnd {
public:
    CGridEventWnd(CParticlesDoc& document, const CParticleSystemLib& emitter, CEventList& list,
                  QWidget* parent = nullptr);

    CParticlesDoc& GetDocument() const { return document; }
    const CParticleSystemLib& GetEmitter() const { return emitter; }
    ACTION_DATA& GetRecord(int row) const { return list.items[row]; }

    void RebuildRows();
    /// The cells that the event kind and the action decide, made again.
    void RebuildTargetCell(int row);
    void RebuildActionCells(int row);

    /// The link text and the warning, if any, for a node that an event names.
    struct LinkLook {
        QString text;
        QString warning;
    };
    LinkLook DescribeTarget(const ACTION_DATA& record) const;
    LinkLook DescribeCreated(const ACTION_DATA& record) const;

    /// Lets the user pick a node, which is given an identifier if it has none; none when cancelled.
    std::optional<CTreePath> PickNode(int filter, const CTreePath* current);
    /// Takes back the identifiers that picking gave, for Cancel.
    void ForgetGivenIdentifiers();
    /// The same for OK, answering the nodes with what they were given, so that the opener's step can give it again.
    std::vector<std::pair<TreeNode, int>> TakeGivenIdentifiers();

    /// The text of an action in the list, which for a factor depends on the kind of event.
    static QString GetActionText(ActionKind action, EventKind event);
    /// The summary of the properties that a created particle takes over.
    static QString GetInheritanceHint(const ACTION_DATA& record);

private:
    void DeleteCellElements(GRID_ROW& row, int column, const ELEMENT* keep);
    template <typename Element>
    Element& Add(std::unique_ptr<Element> element, GRID_ROW& row, int column);

    CParticlesDoc& document;
    const CParticleSystemLib& emitter;
    CEventList& list;
    std::vector<TreeNode> givenIdentifiers;
};

}  // namespace Zuverida

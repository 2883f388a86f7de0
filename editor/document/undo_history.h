#pragma once

#include "editor/document/chunked_bytes.h"
#include "engine/base/archive_context.h"

#include <deque>

namespace Zuverida {

/// Names a node of the project tree by position, so that it stays good when undo replaces the objects.
struct NodePlace {
    /// The child's index at each level, from the top; none for no node.
    std::vector<int> items;
    /// For a particle type, its index in that emitter.
    int type = -1;

    bool operator==(const NodePlace&) const = default;
};

/// All of a document at one moment. Stored pictures and models are shared with the document and other snapshots.
struct DocumentSnapshot {
    ChunkedBytes bytes;
    SharedBlocks blocks;
    NodePlace selection;

    bool HasSameContent(const DocumentSnapshot& other) const { return blocks == other.blocks && bytes == other.bytes; }
};

/// One undo step, of whatever kind the edit was.
struct CUndoRedo {
    DocumentSnapshot before;
    DocumentSnapshot after;
};

/// The steps that can be undone and redone. It only keeps them; the document restores the snapshots.
class CTRLZ_Command {
public:
    static constexpr std::size_t kMaxSteps = 50;

    /// Drops what could be redone, and the oldest step when the history is full.
    void Push(CUndoRedo record);
    void Clear();

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    /// Each moves by one step, which must exist, and answers the state to restore.
    const DocumentSnapshot& Undo();
    const DocumentSnapshot& Redo();

    /// Grows with every push, undo and redo.
    int GetChangeCount() const { return changeCount; }
    /// The same number whenever undo and redo lead back to the same state, and never for another.
    int GetStateId() const { return position == 0 ? oldestStateId : steps[position - 1].stateId; }

private:
    struct Step {
        CUndoRedo record;
        int stateId = 0;
    };

    std::deque<Step> steps;
    std::size_t position = 0;
    int oldestStateId = 0;
    int changeCount = 0;
};

}  // namespace Zuverida

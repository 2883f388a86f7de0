#include "editor/document/undo_history.h"

namespace Zuverida {

void CTRLZ_Command::Push(CUndoRedo record)
{
    steps.resize(position);
    if (steps.size() == kMaxSteps) {
        oldestStateId = steps.front().stateId;
        steps.pop_front();
    }
    steps.push_back({std::move(record), ++changeCount});
    position = steps.size();
}

void CTRLZ_Command::Clear()
{
    steps.clear();
    position = 0;
    oldestStateId = ++changeCount;
}

const DocumentSnapshot& CTRLZ_Command::Undo()
{
    ++changeCount;
    return steps.at(--position).record.before;
}

const DocumentSnapshot& CTRLZ_Command::Redo()
{
    ++changeCount;
    return steps.at(position++).record.after;
}

}  // namespace Zuverida

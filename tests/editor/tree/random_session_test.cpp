#include "editor/tree/model/creation.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/merge.h"
#include "tests/editor/tree/tree_window.h"
#include "tests/support/sample_effect.h"

#include <QSignalSpy>

#include <random>

namespace Zuverida {
namespace {

/// The operations run in the real window, so that every pane follows each of them.
class RandomTreeSession : public TreeWindowTest {
protected:
    static constexpr std::size_t kCrowded = 30;

    int Draw(std::size_t count) { return static_cast<int>(random() % count); }

    TreeNode DrawNode()
    {
        std::vector<TreeNode> nodes = ListRows(document.GetRootFolder());
        nodes.emplace_back();
        return nodes[Draw(nodes.size())];
    }

    void Operate()
    {
        document.Select(DrawNode());
        const TreeNode node = document.GetSelection();
        const auto placement = static_cast<Placement>(Draw(2));
        const std::function<void()> drop = [&] { Drop(document, {node, DrawNode(), !Draw(3), !Draw(2), !Draw(2)}); };
        const std::function<void()> operations[] = {
            [&] { DeleteSelected(document); },
            [&] { CreateItem(document, static_cast<ItemKind>(Draw(static_cast<int>(ItemKind::Last) + 1)), placement); },
            [&] { CreateParticles(document, placement); },
            [&] { Draw(2) ? MoveUp(document) : MoveDown(document); },
            [&] { Duplicate(document); },
            [&] { node.item ? Rename(document, node, std::to_string(Draw(100))) : void(MergeFiles(document, {file})); },
            drop,
            drop,
            drop,
        };
        const QSignalSpy refreshes(&document, &CParticlesDoc::ViewsOutdated);
        operations[ListRows(document.GetRootFolder()).size() > kCrowded ? 0 : Draw(std::size(operations))]();
        EXPECT_LE(refreshes.count(), 1) << "the views follow once for each operation";
    }

    /// Without which nodes are open: that follows the selection too.
    EffectSnapshot Content()
    {
        CDoruvFileEditor copy;
        copy.Restore(document.File().TakeSnapshot());
        for (CItem2* item : copy.Root().Items())
            item->expanded = false;
        return copy.TakeSnapshot();
    }

    const QString file = Path("sample.ptc");
    std::mt19937 random{2024};
};

TEST_F(RandomTreeSession, UndoAndRedoLeadBackToTheSameContent)
{
    constexpr int kBatches = 10, kStepsInBatch = 25;
    ASSERT_TRUE(MakeSampleEffect().Save(ToUtf8(file)));
    ASSERT_TRUE(document.Open(file));
    frame.GetCommands().Run(Command::Play);

    for (int batch = 0; batch < kBatches; ++batch) {
        SCOPED_TRACE(batch);
        const Bytes before = Content().bytes;
        for (const int start = document.GetChangeCount(); document.GetChangeCount() < start + kStepsInBatch;) {
            Operate();
            Shown();
        }
        const Bytes after = Content().bytes;
        for (int step = 0; step < kStepsInBatch; ++step)
            document.Undo();
        ASSERT_TRUE(Content().bytes == before);
        for (int step = 0; step < kStepsInBatch; ++step)
            document.Redo();
        ASSERT_TRUE(Content().bytes == after);
        QApplication::processEvents();
    }

    const std::string outline = Shown();
    ASSERT_TRUE(document.Save(file));
    ASSERT_TRUE(document.Open(file));
    EXPECT_EQ(Shown(), outline);
    EXPECT_TRUE(user.errors.isEmpty());
}

}  // namespace
}  // namespace Zuverida

#include "editor/shapes/forms/form_batch.h"
#include "editor/shapes/forms/vector_editor.h"
#include "form_support.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using namespace FormTesting;

std::vector<std::pair<Gpu::Primitive, std::size_t>> Runs(const FormBatch& batch)
{
    std::vector<std::pair<Gpu::Primitive, std::size_t>> runs;
    for (const FormBatch::Command& command : batch.GetCommands())
        runs.emplace_back(command.primitive, command.count);
    return runs;
}

TEST(FormBatch, PointMarkersAreDrawnInAFewRunsAndAllInTheFormsOwnColourWhenItCannotBeEdited)
{
    CVectorEditor editor;
    CForm& form = editor.InsertForm(std::make_unique<CForm>(MakeRectangle(0, 0, 100, 50, true)));
    form.SetSelectedFlag(true);
    form.Draw(0, 0);
    using enum Gpu::Primitive;
    const auto markers = [&] {
        FormBatch batch(editor);
        batch.AddPointMarkers({}, form, 0xFF4040FF, 0xFFFF4040, 0xFF000000);
        return batch;
    };

    // The squares of all four points, then all of their outlines.
    EXPECT_EQ(Runs(markers()),
              (std::vector<std::pair<Gpu::Primitive, std::size_t>>{{Triangles, 4 * 6}, {Lines, 4 * 8}}));
    // One selected point shows its two handles and those of its neighbours towards it: their lines, squares, outlines.
    form.GetPoint(1)->selected = true;
    EXPECT_EQ(Runs(markers()), (std::vector<std::pair<Gpu::Primitive, std::size_t>>{
                                   {Triangles, 4 * 6}, {Lines, 4 * 8 + 4 * 2}, {Triangles, 4 * 6}, {Lines, 4 * 8}}));

    form.SetViewFlags(true, false, true, true);
    const FormBatch locked = markers();
    ASSERT_FALSE(locked.GetVertices().empty());
    for (const Gpu::Vertex& vertex : locked.GetVertices())
        ASSERT_EQ(vertex.colour, form.GetOutlineColor()) << "outlines included";
}

TEST(FormBatch, AFormsAreaIsPaintedAgainOnlyWhenItsOutlineChanges)
{
    CVectorEditor editor;
    CForm& form = editor.InsertForm(std::make_unique<CForm>(MakeRectangle(0, 0, 60, 40)));
    FormBatch batch(editor);
    const auto painted = [&] {
        batch.Clear();
        form.Draw(0, 0);
        batch.AddFormFill({}, form, 0x80FF0000);
        return batch.GetFills().size() == 1 ? batch.GetFills().front().picture : nullptr;
    };
    const std::shared_ptr<Gpu::Texture> first = painted();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSize(), QSize(62, 42));
    EXPECT_EQ(painted(), first) << "from frame to frame";
    EXPECT_EQ(painted(), first);

    form.GetPoint(2)->position = {100, 40};
    form.UpdateContours();
    const std::shared_ptr<Gpu::Texture> moved = painted();
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved->GetSize(), QSize(102, 42)) << "the new outline";
    EXPECT_EQ(painted(), moved);
}

}  // namespace
}  // namespace Zuverida

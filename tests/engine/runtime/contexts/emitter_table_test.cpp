#include "engine/graphics/materials/material.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "tests/engine/runtime/render/render_scene.h"
#include "tests/support/test_pictures.h"

namespace Zuverida {
namespace {

/// A group of two emitters whose first layers have pictures placed on pages of a file, and a second layer in one of
/// them with a list that has no frames.
class PictureRecordsTest : public testing::Test {
protected:
    PictureRecordsTest()
    {
        for (CPictureListLib* list : {&First(), &Second()}) {
            list->Clear();
            list->InsertFiler(std::make_unique<Filer>(MakePictureFile(8, 4, 0xFFFF0000)));
            list->InsertFiler(std::make_unique<Filer>(MakePictureFile(2, 6, 0xFF00FF00)));
            list->GetFiler(0)->keptWidth = 7;
            list->GetFiler(0)->keptHeight = 3;
            list->GetFiler(1)->keptWidth = 2;
            list->GetFiler(1)->keptHeight = 5;
            list->atlasRecords = {kPlaced, kPlaced};
        }
        Empty().Clear();
        Empty().atlasRecords = {kPlaced};
        group.AddChildEmitter(first);
        group.AddChildEmitter(second);
    }

    CPictureListLib& First() { return MaterialOf(firstType).GetLayerPicture(0); }
    CPictureListLib& Second() { return MaterialOf(secondType).GetLayerPicture(0); }
    CPictureListLib& Empty() { return emptyLayer.pictures; }

    static constexpr ATLAS_PLACEMENT kPlaced{0.25f, 0.5f, 0.75f, 1.0f, 64, 32};

    std::shared_ptr<CParticleSystemLib> first = MakeSteadyEmitter(), second = MakeSteadyEmitter();
    CParticlesLib& firstType = AddStream(*first);
    CParticlesLib& secondType = AddStream(*second);
    CTrackMaterial& emptyLayer = AddLayer(secondType, BlendMode::Add);
    CDoruvEmitter group;
};

std::vector<std::array<float, 6>> Records(const CPictureListLib& list)
{
    std::vector<std::array<float, 6>> records;
    for (const ATLAS_PLACEMENT& r : list.atlasRecords)
        records.push_back(
            {r.left, r.top, r.right, r.bottom, static_cast<float>(r.width), static_cast<float>(r.height)});
    return records;
}

TEST_F(PictureRecordsTest, TheEditorsTablesForgetWherePicturesWerePlacedAndKeepTheirSizes)
{
    CBridgeEmitter table(CBridgeEmitter::PictureRecords::Rebuilt);
    table.Add(group);
    const std::vector<std::array<float, 6>> unplaced{{0, 0, 0, 0, 7, 3}, {0, 0, 0, 0, 2, 5}};
    EXPECT_EQ(Records(First()), unplaced) << "first member";
    EXPECT_EQ(Records(Second()), unplaced) << "second member";
    EXPECT_TRUE(Empty().atlasRecords.empty()) << "a list without frames keeps no record";
}

TEST_F(PictureRecordsTest, AHostsTableKeepsThePlacesOfItsFile)
{
    CBridgeEmitter table;
    table.Add(group);
    const std::vector<std::array<float, 6>> placed(2, {0.25f, 0.5f, 0.75f, 1.0f, 64, 32});
    EXPECT_EQ(Records(First()), placed);
    EXPECT_EQ(Records(Second()), placed);
    EXPECT_EQ(Empty().atlasRecords.size(), 1u);
}

}  // namespace
}  // namespace Zuverida

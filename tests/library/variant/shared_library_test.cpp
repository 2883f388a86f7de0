// What the shared library does differently. All else is the code that the tests of the interface with contexts cover.

#include "library/core/library.h"
#include "samples/builder/effect_builder.h"
#include "tests/library/contexts/library_fixture.h"
#include "tests/library/shadergen/shader_fixture.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Zuverida {
namespace {

using testing::ElementsAre;

class SharedLibrary : public LibraryTest {
protected:
    /// The materials and the programs outlast all that a host can do.
    SharedLibrary()
    {
        Environment().shaders->Clear();
        Environment().materials = {};
    }

    static RuntimeEnvironment& Environment() { return GetLibrary().contexts.Get(0)->GetEnvironment(); }

    /// The only emitter of `effect`.
    CParticleSystemLib& AddEmitter()
    {
        const auto emitter = MakeEmitter("Effect");
        effect.Root().InsertChild(emitter);
        return *emitter;
    }
    int LoadEffect() { return Doruv_LoadEmitter(file = Open(effect.SaveToMemory()), "Effect"); }

    static void AddAction(int emitter, int type, int event, int object, int kind)
    {
        ::DORUV_ACTION action;
        DORUV_ACTION_Identity(&action);
        action.type = event;
        action.object = object;
        action.kind = kind;
        action.factor = kind == DORUV_ACTION_FACTOR ? 0.5f : 0;
        Doruv_LockParticlesType(emitter, type);
        EXPECT_EQ(Doruv_CreateAction(&action), DORUV_SUCCESS);
        Doruv_UnlockParticlesType();
    }

    /// Calls `visit` after each update, while the particle handles are good.
    template <class Visitor>
    static void PlayEvents(int emitter, int milliseconds, Visitor visit)
    {
        for (int played = 0; played < milliseconds; played += 20) {
            Doruv_Update(emitter, 20);
            for (DORUV_EVENT event; Doruv_GetNextEvent(emitter, &event) == DORUV_SUCCESS;)
                visit(event);
        }
    }

    CDoruvFileEditor effect;
    int file = 0;
};

constexpr DORUV_VECTOR3 kOrigin{};
constexpr DORUV_TRIANGLE kFloorTriangle{{{-900, 0, -900}, {900, 0, -900}, {0, 0, 900}}};
constexpr DORUV_OBSTACLE kFloor{DORUV_OBSTACLE_TRIANGLES, 0, 1, &kFloorTriangle};

TEST_F(SharedLibrary, HandlesAreSlotsAndStartAgainAfterDestroyAll)
{
    EXPECT_STREQ(Doruv_GetVersion(), "Doruv Ziridiriv API 3D 3.18");
    TypeBuilder(AddEmitter()).Number(20);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Open(effect.SaveToMemory()), 1);
        std::vector<int> emitters(12);
        std::ranges::generate(emitters, [] { return Doruv_LoadEmitter(1, "Effect"); });
        EXPECT_THAT(emitters, ElementsAre(9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 10, 14));
        EXPECT_EQ(Doruv_CreateObstacle(&kFloor, &kOrigin, 0), 1);
        EXPECT_EQ(Doruv_UnloadEmitter(9 << 24 | 9), DORUV_ERROR);

        Play(9, 500);
        EXPECT_EQ(DrawFrame(9).batches.at(0).material, 0);
        Doruv_DestroyAll();
        EXPECT_EQ(Doruv_UnloadEmitter(9), DORUV_ERROR);
        EXPECT_EQ(Doruv_GetMaterialCount(), 1);
    }

    DORUV_MATERIAL material{.reserved = 77};
    EXPECT_EQ(Doruv_GetMaterial(0, &material), DORUV_SUCCESS);
    EXPECT_EQ(material.reserved, 77);
    EXPECT_EQ(Doruv_GetMaterial(1, &material), DORUV_ERROR);
}

TEST_F(SharedLibrary, AFileIsOpenOnceAndKnownByItsIdentifier)
{
    const std::string path = FixturePath("sample.ptc");
    ASSERT_EQ(Doruv_OpenFile(path.c_str()), 1);
    EXPECT_EQ(Doruv_OpenFile(path.c_str()), 1);
    const int stream = Doruv_StreamOpenFile(path.c_str(), DORUV_STREAM_READ);
    EXPECT_EQ(Doruv_OpenStream(stream), DORUV_ERROR);
    EXPECT_EQ(Doruv_StreamGetLength(stream), 0u) << "no file keeps it";
    EXPECT_EQ(Doruv_CloseFile(1), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_CloseFile(1), DORUV_ERROR);

    // Equal in their layout, and yet two files.
    EXPECT_EQ(OpenSample(), 1);
    EXPECT_EQ(OpenSample(), 2);
}

TEST_F(SharedLibrary, KeepsNoBackgroundPicturesOfTheItems)
{
    CParticleSystemLib& emitter = AddEmitter();
    TypeBuilder(emitter).Number(10);
    emitter.backgroundPictures.LinkToShared(effect.Resources().backgrounds, MakePictureList({0xFF102030}));
    const int loaded = LoadEffect();
    ASSERT_NE(loaded, 0);
    const CItem2& item = *GetLibrary().contexts.Get(0)->GetLoaded(GetHandleSlot(loaded))->source->item;
    EXPECT_FALSE(item.backgroundPictures.IsLink() || item.backgroundPictures.GetFrameCount() > 0);
}

TEST_F(SharedLibrary, PagesOutlastTheirFile)
{
    TypeBuilder(AddEmitter()).Number(20);
    const int emitter = LoadEffect();
    Doruv_CreateAtlases(256, 256, 1, 0.1f);
    Doruv_CloseFile(file);

    const std::vector<TakenAtlasChange> changes = TakeAtlasChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[0].file || changes[0].path) << "a page that the library makes has no name";
    EXPECT_TRUE(changes[1].file && changes[1].path);
    EXPECT_FALSE(changes[1].picture.empty());
    Play(emitter, 500);
    EXPECT_THAT(DrawFrame(emitter).ValuesOf(DORUV_RENDER_STATE_TEXTURE), ElementsAre(0));

    Doruv_UnloadEmitter(emitter);
    const TakenAtlasChange deletion = TakeAtlasChanges().back();
    EXPECT_EQ(deletion.kind, DORUV_ATLAS_DELETE);
    EXPECT_FALSE(deletion.file || deletion.path);
}

TEST_F(SharedLibrary, EmittersOfOneNameTakeEachOthersSavedStates)
{
    TypeBuilder(AddEmitter()).Number(20).Velocity(10, 90);
    const auto namesake = MakeEmitter("Effect");
    TypeBuilder(*namesake).Number(20);
    AddItem<CFolder>(effect.Root(), "Other").InsertChild(namesake);
    const int first = LoadEffect(), second = Doruv_LoadEmitter(file, "Other/Effect");
    Play(first, 500);

    const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    ASSERT_EQ(Doruv_SaveArrayToStream(first, stream), DORUV_SUCCESS);
    Doruv_StreamSetMode(stream, DORUV_STREAM_READ);
    ASSERT_EQ(Doruv_LoadArrayFromStream(second, stream), DORUV_SUCCESS);
    EXPECT_EQ(DrawFrame(second).vertices, DrawFrame(first).vertices);
}

TEST_F(SharedLibrary, AFlatMemberOfA3dGroupKeepsItsTurn)
{
    auto& group = AddItem<CFolder>(effect.Root(), "Effect");
    group.animated = true;
    const auto flat = MakeEmitter("Flat"), solid = MakeEmitter("Solid");
    SetShape(*solid, ShapeKind::Circle, 10, 0, true);
    flat->GetTrack(false).GetTransform().position.value = {30, 40, 0};
    flat->GetTrack(false).GetTransform().rotation.SetAngleInTurn(90);
    for (const auto& member : {flat, solid}) {
        TypeBuilder(*member).Number(20);
        group.InsertChild(member);
    }

    const int emitter = LoadEffect();
    Play(emitter, 100);
    const Placement& placed = GetLibrary().contexts.Get(0)->GetEmitter(Doruv_GetEmitter(emitter, 0))->placement;
    EXPECT_EQ(placed.position, VECTOR3(30, -40, 0));
    EXPECT_NEAR(placed.orientation.z, std::sqrt(0.5f), 0.01f);
}

// A 2D emitter that a host gives a model shape, and its copies, keep answering as 2D emitters.
TEST_F(SharedLibrary, AnEmitterStaysWhatItWasBoundAs)
{
    TypeBuilder(AddEmitter()).Number(20);
    const int emitter = LoadEffect();
    const float triangle[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    ASSERT_EQ(Doruv_ChangeModel(emitter, DORUV_EMITTER_SHAPE, 1, triangle), DORUV_SUCCESS);
    ASSERT_EQ(Doruv_GetEmitterType(emitter, DORUV_EMITTER_SHAPE), DORUV_SHAPE_MODEL);

    for (const int flat : {emitter, Doruv_DuplicateEmitter(emitter)}) {
        DORUV_VIEW view;
        DORUV_CAMERA camera;
        EXPECT_EQ(Doruv_GetView(flat, &view), DORUV_ERROR);
        EXPECT_EQ(Doruv_GetCameraDefault(flat, &camera), DORUV_ERROR);
        EXPECT_EQ(Doruv_SetSortingMode(flat, DORUV_SORT_CAMERA_NEAR), DORUV_ERROR);
        EXPECT_EQ(Doruv_SetSortingMode(flat, DORUV_SORT_MIXED), DORUV_SUCCESS);
        const DORUV_LIMITER box{DORUV_LIMITER_BOX, {0, 0, 0}, {1, 1, 1}};
        EXPECT_EQ(Doruv_SetLimiter(flat, &box), DORUV_ERROR);
    }
}

TEST_F(SharedLibrary, AHostsFloorHoldsParticlesUntilItIsDestroyed)
{
    CParticleSystemLib& rain = AddEmitter();
    SetShape(rain, ShapeKind::Circle, 10, 0, true);
    TypeBuilder(rain, "Mist");
    TypeBuilder(rain, "Drops").Number(20).Life(2).Weight(200);
    const int emitter = LoadEffect();
    const DORUV_VECTOR3 below{0, -50, 0};
    const int floor = Doruv_CreateObstacle(&kFloor, &below, 64);
    AddAction(emitter, 1, DORUV_EVENT_COLLISION, floor, DORUV_ACTION_EVENT);
    AddAction(emitter, 1, DORUV_EVENT_COLLISION, floor, DORUV_ACTION_FACTOR);
    AddAction(emitter, 1, DORUV_EVENT_EXISTENCE, 0, DORUV_ACTION_EVENT);

    int collisions = 0;
    float lowest = 0;
    const auto watch = [&](const DORUV_EVENT& event) {
        lowest = std::min(lowest, event.position.y);
        if (event.kind != DORUV_EVENT_COLLISION)
            return;
        EXPECT_EQ(event.particle & 0xFFFF, emitter + 1u * 2048);
        Doruv_ParticleSetData(event.particle, ++collisions);
        EXPECT_EQ(Doruv_ParticleGetData(event.particle), collisions);
        DORUV_VECTOR3 position;
        Doruv_ParticleGetPosition(event.particle, &position);
        EXPECT_NEAR(position.y, below.y, 15);
    };
    PlayEvents(emitter, 1900, watch);
    EXPECT_GT(collisions, 5);
    EXPECT_GE(lowest, below.y);

    ASSERT_EQ(Doruv_DestroyPhysicObject(DORUV_PHYSIC_OBSTACLE, floor), DORUV_SUCCESS);
    collisions = 0;
    PlayEvents(emitter, 1900, watch);
    EXPECT_EQ(collisions, 0);
    EXPECT_LT(lowest, 2 * below.y);
}

TEST_F(SharedLibrary, AParticleThatNoHandleCanNameHasHandleZero)
{
    CParticleSystemLib& crowd = AddEmitter();
    for (int type = 0; type <= 32; ++type)
        TypeBuilder(crowd).Single();
    const int emitter = LoadEffect();
    AddAction(emitter, 31, DORUV_EVENT_CREATION, 0, DORUV_ACTION_EVENT);
    AddAction(emitter, 32, DORUV_EVENT_CREATION, 0, DORUV_ACTION_EVENT);

    std::vector<DORUV_PARTICLE_HANDLE> born;
    PlayEvents(emitter, 100, [&](const DORUV_EVENT& event) { born.push_back(event.particle); });
    EXPECT_THAT(born, testing::UnorderedElementsAre(emitter + 31u * 2048, 0u));
    for (const DORUV_PARTICLE_HANDLE bad : {0u, ~0u, emitter + 500u * 65536}) {
        Doruv_ParticleSetData(bad, 5);
        EXPECT_EQ(Doruv_ParticleGetData(bad), 0);
    }
}

TEST_F(SharedLibrary, ObstaclesAreCheckedAndGoThroughTheAxes)
{
    const struct {
        const char* what;
        DORUV_OBSTACLE shape;
        int cellSize;
    } refused[] = {
        {"small cell", kFloor, 7},
        {"negative cell", kFloor, -1},
        {"unknown type", {2, 1}, 0},
        {"flat", {DORUV_OBSTACLE_FLAT, 1}, 0},
        {"negative count", {DORUV_OBSTACLE_TRIANGLES, 0, -1, &kFloorTriangle}, 0},
        {"no triangles", {DORUV_OBSTACLE_TRIANGLES, 0, 1, nullptr}, 0},
    };
    for (const auto& c : refused)
        EXPECT_EQ(Doruv_CreateObstacle(&c.shape, &kOrigin, c.cellSize), DORUV_ERROR) << c.what;
    EXPECT_EQ(Doruv_CreateObstacle(nullptr, &kOrigin, 0), DORUV_ERROR);
    EXPECT_EQ(Doruv_CreateObstacle(&kFloor, nullptr, 0), DORUV_ERROR);

    const DORUV_OBSTACLE ball{DORUV_OBSTACLE_SPHERE, 5, 1000, nullptr};
    DORUV_VECTOR3 position{1, 2, 3};
    Doruv_SetAxis(DORUV_AXIS_pXpZpY);
    ASSERT_EQ(Doruv_CreateObstacle(&ball, &position, 0), 1);
    ASSERT_EQ(Doruv_CreateObstacle(&kFloor, &position, 8), 2);
    Doruv_SetAxis(DORUV_AXIS_pXpYpZ);

    DORUV_OBSTACLE shape;
    Doruv_GetObstaclePosition(1, &position);
    EXPECT_EQ(position.y, 3);
    Doruv_GetObstacleData(2, &shape);
    ASSERT_EQ(shape.type, DORUV_OBSTACLE_TRIANGLES);
    EXPECT_EQ(shape.triangles[0].corners[2].y, 900);
    EXPECT_EQ(Doruv_SetObstacleData(2, &ball, -1), DORUV_ERROR) << "as the creation refuses it";
    EXPECT_EQ(Doruv_SetObstacleData(2, &ball, 0), DORUV_SUCCESS);
    Doruv_GetObstacleData(2, &shape);
    EXPECT_EQ(shape.radius, 5);

    Doruv_LoadEmitter(OpenSample(), "Fire");
    EXPECT_EQ(Doruv_GetObstacleData(3, &shape), DORUV_SUCCESS);
    EXPECT_EQ(shape.type, DORUV_OBSTACLE_FLAT);
}

TEST_F(SharedLibrary, TheCameraAnswersItsModeAndSurvivesAZeroDirection)
{
    DORUV_CAMERA initial, camera{3};
    ASSERT_EQ(Doruv_GetCamera(&initial), DORUV_CAMERA_PARALLEL);
    EXPECT_EQ(initial.position.z, -1000);
    EXPECT_EQ(Doruv_SetCamera(&camera), DORUV_ERROR);

    const int emitter = Doruv_LoadEmitter(OpenSample(), "Glow");
    camera = {DORUV_CAMERA_FREE, {0, 0, -100}};
    EXPECT_EQ(Doruv_SetCamera(&camera), DORUV_SUCCESS);
    Play(emitter, 500);
    const HostFrame frame = DrawFrame(emitter);
    ASSERT_GT(frame.rendering.particles, 0);
    EXPECT_TRUE(std::isfinite(*reinterpret_cast<const float*>(frame.vertices.data())));

    Doruv_DestroyAll();
    EXPECT_EQ(Doruv_GetCamera(&camera), DORUV_CAMERA_FREE);
    EXPECT_EQ(camera.direction.z, 0);
    Doruv_SetCamera(&initial);
}

TEST_F(SharedLibrary, SomeResultsAreItsOwn)
{
    TypeBuilder(AddEmitter()).Number(20);
    const int emitter = LoadEffect();
    EXPECT_EQ(Doruv_GetKeyCount(emitter, 4), 0);
    EXPECT_EQ(Doruv_DuplicatePhysicObject(DORUV_PHYSIC_MAGNET, 1), 0);

    DORUV_BOX box;
    Doruv_SetBBoxPeriod(emitter, 1);
    Play(emitter, 500);
    Doruv_SetBBoxPeriod(emitter, -5);
    EXPECT_EQ(Doruv_GetBBox(emitter, &box), DORUV_SUCCESS);

    int handle = 0;
    Doruv_LockParticlesType(emitter, 0);
    EXPECT_EQ(Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_WIND, &handle), DORUV_SUCCESS);
    Doruv_UnloadEmitter(emitter);
    EXPECT_EQ(Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_WIND, &handle), DORUV_ERROR);
}

TEST_F(SharedLibrary, TwoTechniquesBecomeOnePairOfProgramsThatCompile)
{
    CParticleSystemLib& definition = AddEmitter();
    const std::shared_ptr<MaterialLibrary> library = effect.Resources().library;
    TestTechnique(library, kPlainVertexCode, kPlainPixelCode).ApplyTo(TypeBuilder(definition).Number(20));
    const TestTechnique fading(library, "// Qt ends lines so.\nOUT.pos=2*IN.pos; OUT.color=IN.color; OUT.uv0=IN.uv0;",
                               "if (IN.p_life>0) {OUT.color=IN.color*tex2D(tex0, IN.uv0)*IN.p_life;}");
    fading.pixel.particleInputs = {{ParticleInput::Life}};
    fading.ApplyTo(TypeBuilder(definition).Number(20));

    const auto playAndListPrograms = [this] {
        const int emitter = LoadEffect();
        Doruv_CreateAtlases(256, 256, 1, 0.1f);
        Doruv_CloseFile(file);
        Play(emitter, 500);
        EXPECT_TRUE(DrawFrame(emitter).rendering.layoutFlags & DORUV_VERTEX_PACKED_UV);

        std::vector<int> programs;
        DORUV_ATLAS_CHANGE change;
        while (Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS && change.kind == DORUV_ATLAS_PROGRAM) {
            EXPECT_FALSE(change.file || change.data || change.width);
            programs.push_back(change.page);
        }
        EXPECT_EQ(change.kind, DORUV_ATLAS_CREATE);
        return programs;
    };
    ASSERT_THAT(playAndListPrograms(), ElementsAre(0, 1));
    Doruv_DestroyAll();
    EXPECT_THAT(playAndListPrograms(), ElementsAre());

    EXPECT_TRUE(CompilesAsHlsl(Environment().shaders->GetShaderInfo(0)->source, ShaderStage::Vertex));
    EXPECT_TRUE(CompilesAsHlsl(Environment().shaders->GetShaderInfo(1)->source, ShaderStage::Pixel));
}

}  // namespace
}  // namespace Zuverida

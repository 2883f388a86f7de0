#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/tree/icons/icon_composition.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/icons/tree_images.h"
#include "editor/tree/model/creation.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/find.h"
#include "editor/tree/model/limits.h"
#include "editor/tree/model/merge.h"
#include "editor/tree/model/transfer.h"
#include "engine/base/file_io.h"
#include "engine/model/items/tree_operations.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/tree/tree_outline.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/sample_effect.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace Zuverida {
namespace {

class TreeOperations : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeSampleEffect().Save(ToUtf8(sample))); }

    void OpenSample() { ASSERT_TRUE(document.Open(sample)); }
    CFolder& Root() { return document.GetRootFolder(); }
    TreeNode Node(std::string_view name) { return Named(document, name); }
    void Select(std::string_view name) { document.Select(Node(name)); }

    /// "F(G) A(a(x) b c) B C", where x is the last in the list of A's types and its events create b.
    void MakeSmallTree()
    {
        document.New();
        AddItem<CFolder>(AddItem<CFolder>(Root(), "F"), "G");
        auto& emitter = AddItem<CParticleSystemLib>(Root(), "A");
        for (const char* name : {"a", "b", "c"})
            TypeBuilder(emitter, name);
        TypeBuilder(*Node("a").type, "x").Event(EventKind::Destruction, ActionKind::Particle, 0, Node("b").Id());
        AddItem<CParticleSystemLib>(Root(), "B");
        AddItem<CParticleSystemLib>(Root(), "C");
    }

    std::string TypeList(std::string_view emitter)
    {
        std::string names;
        for (const auto& type : EmitterOf(Node(emitter)).GetParticlesTypes())
            names += type->name;
        return names;
    }

    void ExpectDistinctIds()
    {
        std::set<int> ids;
        for (const TreeNode& node : ListNodes(Root()))
            EXPECT_TRUE(node.Id() == 0 || ids.insert(node.Id()).second) << node.Name();
    }

    TemporaryFolder folder;
    const QString sample = ToQt(folder.Path("sample.ptc"));
    ScriptedPrompts user;
    CParticlesDoc document;
};

TEST_F(TreeOperations, ADropLandsWhereTheKeysAndTheDirectionSay)
{
    constexpr bool kDown = true, kUp = false;
    enum Keys { kNone, kCtrl, kShift, kBoth };
    const struct {
        const char *dragged, *target;
        bool fromAbove;
        Keys keys;
        const char* result;  ///< null when refused
    } cases[] = {
        {"C", "A", kUp, kNone, "F(G) C A(a(x) b c) B"},
        {"C", "A", kUp, kCtrl, "F(G) A(a(x) b c) C B C"},
        {"F", "B", kDown, kNone, "A(a(x) b c) B F(G) C"},
        {"B", "C", kDown, kCtrl, "F(G) A(a(x) b c) B B C"},
        {"B", "F", kUp, kShift, "F(G B) A(a(x) b c) C"},
        {"B", "C", kDown, kShift, "F(G) A(a(x) b c) C B"},
        {"G", "", kDown, kNone, "F A(a(x) b c) B C G"},
        {"F", "G", kDown, kBoth, "F(G(F(G))) A(a(x) b c) B C"},
        {"a", "B", kDown, kNone, "F(G) A(b c) B(a(x)) C"},
        {"a", "b", kDown, kNone, "F(G) A(b a(x) c) B C"},
        {"c", "a", kUp, kShift, "F(G) A(a(x c) b) B C"},
        {"c", "x", kUp, kNone, "F(G) A(a(c x) b) B C"},
        {"x", "A", kUp, kNone, "F(G) A(a b c x) B C"},
        {"a", "x", kDown, kBoth, "F(G) A(a(x(a(x))) b c) B C"},
        {"F", "G", kDown, kShift, nullptr},
        {"a", "x", kDown, kNone, nullptr},
        {"a", "", kDown, kNone, nullptr},
        {"a", "F", kUp, kShift, nullptr},
        {"B", "a", kUp, kNone, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        MakeSmallTree();
        const std::string before = Outline(Root());
        Select(c.dragged);
        Drop(document, {Node(c.dragged), Node(c.target), (c.keys & kCtrl) != 0, (c.keys & kShift) != 0, c.fromAbove});
        EXPECT_EQ(Outline(Root()), c.result ? c.result : before);
        EXPECT_EQ(document.GetSelection().Name(), c.dragged);
        ExpectDistinctIds();
        document.Undo();
        EXPECT_EQ(Outline(Root()), before);
        document.Redo();
        EXPECT_EQ(Outline(Root()), c.result ? c.result : before);
    }
}

TEST_F(TreeOperations, ATypeMovesWithItsChildrenWhereverTheyAreInTheList)
{
    MakeSmallTree();
    Select("a");
    EXPECT_FALSE(MoveUp(document));
    ASSERT_TRUE(MoveDown(document));
    EXPECT_EQ(TypeList("A"), "baxc");
    ASSERT_TRUE(DeleteSelected(document));
    EXPECT_EQ(TypeList("A"), "bc");
    EXPECT_EQ(document.GetSelection(), Node("c"));
}

TEST_F(TreeOperations, TypesKeepTheirPlacesInTheListThroughSavingAndUndo)
{
    CreateItem(document, ItemKind::Emitter, Placement::Beside);
    CreateParticles(document, Placement::Inside);
    CreateParticles(document, Placement::Beside);
    Node("Particles").type->name = "A";
    Node("Particles2").type->name = "B";
    Select("A");
    CreateParticles(document, Placement::Inside);
    Node("Particles").type->name = "C";
    ASSERT_EQ(TypeList("Emitter"), "ABC");
    ASSERT_TRUE(document.Save(sample));
    OpenSample();
    EXPECT_EQ(TypeList("Emitter"), "ABC") << "the list is the order of drawing";

    Select("A");
    ASSERT_TRUE(MoveDown(document));
    EXPECT_EQ(Outline(Root()), "Emitter(B A(C))");
    EXPECT_EQ(TypeList("Emitter"), "BAC");
    document.Undo();
    EXPECT_EQ(TypeList("Emitter"), "ABC");
}

TEST_F(TreeOperations, MovesAmongThousandsOfSiblings)
{
    constexpr int kCount = 1205;
    for (int index = 0; index < kCount; ++index)
        AddItem<CFolder>(Root(), std::to_string(index));
    Select("1100");
    ASSERT_TRUE(MoveDown(document));
    ASSERT_TRUE(MoveUp(document));
    ASSERT_TRUE(MoveUp(document));
    const std::vector<TreeNode> rows = ListRows(Root());
    ASSERT_EQ(rows.size(), kCount);
    EXPECT_EQ(rows[1099].Name() + " " + rows[1100].Name() + " " + rows[1101].Name(), "1100 1099 1101");
    EXPECT_EQ(document.GetSelection(), Node("1100"));
}

TEST_F(TreeOperations, CopiesNameTheirOwnPartsAndStillNameWhatWasNotCopied)
{
    const auto created = [](const TreeNode& node) { return node.type->events.items.at(0).createdPath.id; };
    MakeSmallTree();
    Select("a");
    ASSERT_TRUE(Duplicate(document));
    EXPECT_EQ(Outline(Root(), Node("A")), "a(x) a2(x) b c");
    EXPECT_EQ(created(ChildrenOf(Root(), Node("a2")).at(0)), Node("b").Id());

    MakeSmallTree();
    CLOD& level = Node("A").item->lods.levels.emplace_back();
    (level.variants.emplace_back().emitter = MakeEmitter())->CreatePreviewEmitter(EmitterOf(Node("A")));
    Select("A");
    ASSERT_TRUE(Duplicate(document));
    const std::vector<TreeNode> types = ChildrenOf(Root(), Node("A2"));
    EXPECT_EQ(created(ChildrenOf(Root(), types.at(0)).at(0)), types.at(1).Id());
    EXPECT_EQ(Node("A2").item->lods.levels[0].variants[0].emitter->GetParticlesType(0)->key, types[0].Id());
    ExpectDistinctIds();
}

TEST_F(TreeOperations, AMovedTypeKeepsItsKeyUnlessItsNewEmitterHasThatKey)
{
    MakeSmallTree();
    const int childKey = Node("x").Id();
    TypeBuilder(EmitterOf(Node("B")), "twin").Get().key = Node("a").Id();
    Select("a");
    ASSERT_TRUE(MoveSelected(document, {Node("B"), {}}));
    EXPECT_EQ(Outline(Root(), Node("B")), "twin a(x)");
    EXPECT_EQ(Node("x").Id(), childKey);
}

TEST_F(TreeOperations, TypesWithoutKeysOrInACircleAreHarmless)
{
    MakeSmallTree();
    Node("a").type->parentKey = Node("x").Id();
    Node("b").Id() = 0;
    EXPECT_EQ(Outline(Root(), Node("A")), "b c");
    Select("b");
    ASSERT_TRUE(CreateParticles(document, Placement::Inside));
    EXPECT_EQ(Outline(Root(), Node("A")), "b(Particles) c");
}

TEST_F(TreeOperations, RefusesWhatAFileCouldNotHold)
{
    MakeSmallTree();
    while (EmitterOf(Node("B")).GetParticlesTypeCount() < CParticleSystemLib::kMaxTypes - 1)
        EmitterOf(Node("B")).InsertParticlesType();
    Select("a");
    EXPECT_FALSE(MoveSelected(document, {Node("B"), {}}));
    EXPECT_FALSE(document.CanUndo());
    Select("B");
    EXPECT_TRUE(CreateParticles(document, Placement::Inside));
    EXPECT_FALSE(CreateParticles(document, Placement::Beside));
    EXPECT_FALSE(Duplicate(document));
    EXPECT_TRUE(MoveSelected(document, {Node("B"), ChildrenOf(Root(), Node("B")).front()}));
    EXPECT_EQ(user.messages.size(), 3);

    document.New();
    for (int depth = 0; depth <= kMaxFolderDepth; ++depth)
        EXPECT_EQ(CreateItem(document, ItemKind::Folder, Placement::Inside), depth < kMaxFolderDepth);
    EXPECT_TRUE(CreateItem(document, ItemKind::Emitter, Placement::Inside));
    ASSERT_TRUE(document.Save(sample));
    OpenSample();
}

TEST_F(TreeOperations, FindGoesOnFromTheSelectionAndWraps)
{
    OpenSample();
    const struct {
        const char* from;
        FIND_SETTINGS settings;
        const char* found;  ///< null for a message
    } cases[] = {
        {"", {"f"}, "Fire"},
        {"Fire", {"f"}, "Flame"},
        {"Grid", {"torch"}, "Torch"},
        {"Torch", {"torch"}, "Torch"},
        {"Grid", {.text = "f", .folders = false}, "Flame"},
        {"Grid", {.text = "torch", .matchCase = true}, nullptr},
        {"Grid", {.text = "Spark", .wholeName = true}, nullptr},
        {"Grid", {.text = "Wall", .obstacles = false}, nullptr},
        {"Grid", {""}, nullptr},
    };
    for (const auto& c : cases) {
        Select(c.from);
        user.messages.clear();
        FindNext(document, c.settings);
        EXPECT_EQ(document.GetSelection(), Node(c.found ? c.found : c.from)) << c.settings.text;
        EXPECT_EQ(user.messages.isEmpty(), c.found != nullptr) << c.settings.text;
    }
    EXPECT_FALSE(document.IsModified());
}

TEST_F(TreeOperations, MergingTwiceDoublesTheItemsAndNotTheResources)
{
    ASSERT_TRUE(MergeFiles(document, {sample}));
    const std::string once = Outline(Root());
    const std::size_t icons = document.File().icons.images.size();
    const auto saveResources = [&] { return SaveToBytes(document.File().Resources(), document.File().MakeContext()); };
    const Bytes resources = saveResources();

    user.paths = {sample};
    ASSERT_TRUE(Merge(document));
    // What came in the second time has free names, as new items get them.
    EXPECT_EQ(Outline(Root()), once + " Fire2(Torch(Flame(Smoke))) Glow2(Halo) Sparks2 Wall2 Gust2 Lens2 Logo2 Grid2");
    EXPECT_TRUE(FindDuplicateNames(Root(), 9).empty());
    EXPECT_EQ(saveResources(), resources);
    EXPECT_EQ(document.File().icons.images.size(), 2 * icons);
    ExpectDistinctIds();

    // The second Flame hits the second Wall.
    const std::vector<TreeNode> rows = ListRows(Root());
    const auto second = [&](const char* name) { return *(std::ranges::find(rows, Node(name)) + rows.size() / 2); };
    EXPECT_EQ(second("Flame").type->events.items.at(1).obstaclePath.id, second("Wall").Id());
    EXPECT_EQ(second("Fire").item->cameraId, second("Lens").Id());
    EXPECT_EQ(second("Smoke").type->materialLink.Resolve(), Node("Smoke").type->materialLink.Resolve());

    document.Undo();
    EXPECT_EQ(Outline(Root()), once);
}

TEST_F(TreeOperations, AFileThatCannotBeMergedChangesNothing)
{
    OpenSample();
    const EffectSnapshot before = document.File().TakeSnapshot();
    const Bytes whole = *ReadFile(ToUtf8(sample));
    ASSERT_FALSE(WriteFileSafely(ToUtf8(sample), ByteView(whole).first(whole.size() * 3 / 4)));
    EXPECT_FALSE(MergeFiles(document, {sample, sample + ".missing"}));
    EXPECT_EQ(user.errors.size(), 2);
    EXPECT_TRUE(
        user.errors.contains("File " + QFileInfo(sample).fileName() + ".missing " + Text("does not exist") + "."))
        << "named without its folder";
    EXPECT_TRUE(document.File().TakeSnapshot() == before);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TreeOperations, SaveSelectedWritesAFileThatStandsAlone)
{
    OpenSample();
    Select("Flame");
    EXPECT_FALSE(CanSaveSelected(document));
    Select("Fire");
    const QString part = ToQt(folder.Path("part.ptc"));
    user.paths = {part};
    ASSERT_TRUE(SaveSelected(document));
    EXPECT_FALSE(document.IsModified());

    user.paths = {sample};
    ASSERT_TRUE(SaveSelected(document));
    EXPECT_TRUE(document.IsModified()) << "its own file has lost the other items";

    ASSERT_TRUE(document.Open(part));
    EXPECT_EQ(Outline(Root()), "Fire(Torch(Flame(Smoke)))");
    EXPECT_NE(Node("Smoke").type->materialLink.Resolve(), nullptr);
}

TEST_F(TreeOperations, EachItemKeepsItsOwnIconAsOthersComeAndGo)
{
    const auto colourOf = [&](const char* name) {
        return DecodeIcon(FindIconImage(document.File().icons, Node(name).item->iconIndex)).pixel(16, 16);
    };
    const auto generate = [&](QRgb colour) {
        return GenerateIcon(document, [=](QSize size) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(colour);
            return picture;
        });
    };
    CreateItem(document, ItemKind::Emitter, Placement::Beside);
    CreateItem(document, ItemKind::Emitter, Placement::Beside);
    ASSERT_TRUE(generate(0xFFFF0000));
    ASSERT_TRUE(Duplicate(document));
    EXPECT_EQ(colourOf("Emitter22"), 0xFFFF0000);
    ASSERT_TRUE(generate(0xFF0000FF));

    Select("Emitter");
    ASSERT_TRUE(DeleteSelected(document));
    EXPECT_EQ(document.File().icons.images.size(), 4u);
    EXPECT_EQ(Node("Emitter2").item->iconIndex, kFirstItemIcon);
    EXPECT_EQ(colourOf("Emitter2"), 0xFFFF0000);
    EXPECT_EQ(colourOf("Emitter22"), 0xFF0000FF);

    // Generated and default ones alike are stored as the icon block says.
    const TreeIcons& icons = document.File().icons;
    for (const SharedBytes& image : icons.images)
        EXPECT_EQ(CheckTreeIcon(ViewOf(image), icons.width, icons.height, icons.bitsPerPixel), "");
}

TEST_F(TreeOperations, AFramePictureInTheWorkFolderFramesTheGeneratedIcon)
{
    // White, with a see-through window in the middle.
    QImage frame(kIconSize, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            frame.setPixel(x, y, 0);
    ASSERT_TRUE(QDir().mkpath(GetWorkFolder() + "Icons"));
    for (const char* name : {"Icons/icon1.png", "Icons/icon2.png"})
        ASSERT_TRUE(frame.save(GetWorkFolder() + name));
    QSize asked;
    CreateItem(document, ItemKind::Emitter, Placement::Beside);
    ASSERT_TRUE(GenerateIcon(document, [&](QSize size) {
        asked = size;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(0xFFFF0000);
        return picture;
    }));
    QDir(GetWorkFolder() + "Icons").removeRecursively();

    EXPECT_EQ(asked, QSize(16, 16)) << "the window of the user's frames sets the picture's size";
    const QImage closed = DecodeIcon(FindIconImage(document.File().icons, Node("Emitter").item->iconIndex));
    EXPECT_EQ(closed.pixel(2, 2), 0xFFFFFFFF);
    EXPECT_EQ(closed.pixel(16, 16), 0xFFFF0000);
}

TEST_F(TreeOperations, DamagedIconsShowTheDefaultPicture)
{
    MakeSmallTree();
    document.File().icons.images = {ShareBytes({'B', 'M', 1, 2, 3}), nullptr};
    Node("A").item->iconIndex = kFirstItemIcon;
    Node("B").item->iconIndex = 5000;
    TreeImages images;
    for (const char* name : {"A", "B"})
        EXPECT_FALSE(images.GetIcon(document.File().icons, Node(name), true).pixmap(kIconSize).isNull()) << name;
    // An emitter that has no pair at all shows no picture.
    ASSERT_EQ(Node("C").item->iconIndex, kNoIcon);
    EXPECT_TRUE(images.GetIcon(document.File().icons, Node("C"), true).isNull());
    CheckCustomIcons(document.File());
    EXPECT_EQ(FindIconImage(document.File().icons, Node("B").item->iconIndex), GetDefaultIcon(false));
}

TEST_F(TreeOperations, OnlyItemsThatShowTheirIconKeepOne)
{
    MakeSmallTree();
    TreeIcons& icons = document.File().icons;
    const int first = AddIconPair(icons), second = AddIconPair(icons);
    auto& folder = static_cast<CFolder&>(*Node("F").item);
    auto& inner = static_cast<CFolder&>(*Node("G").item);
    folder.iconIndex = first;
    inner.iconIndex = second;
    inner.animated = true;
    CheckCustomIcons(document.File());
    EXPECT_EQ(folder.iconIndex, kNoIcon) << "a folder that is not animated shows the plain folder";
    EXPECT_NE(inner.iconIndex, kNoIcon);
}

TEST_F(TreeOperations, AFlatEmitterInAGroupWithA3dOneCountsAsForced)
{
    OpenSample();
    EXPECT_EQ(GetItemState(Node("Flame")), ItemState::Flat);
    Select("Glow");
    ASSERT_TRUE(MoveSelected(document, {Node("Fire"), {}}));
    EXPECT_EQ(GetItemState(Node("Flame")), ItemState::Forced);
    EXPECT_EQ(GetItemState(Node("Fire")), ItemState::Spatial);
}

TEST_F(TreeOperations, SaysWhichNodesHaveLevelsOfDetailStandInOrCanBeRecorded)
{
    OpenSample();
    EmitterOf(Node("Sparks")).speed = 0;
    const auto namesOf = [&](auto test) {
        std::string names;
        for (const TreeNode& node : ListRows(Root()))
            names += test(node) ? node.Name() + " " : "";
        return names;
    };
    EXPECT_EQ(namesOf(CanEditLod), "Glow ") << "Sparks has no particle types";
    EXPECT_EQ(namesOf([&](const TreeNode& node) { return IsNodeItemReady(node, Node("Glow")); }), "Sparks ");
    EXPECT_EQ(namesOf(CanExport), "Fire Torch Glow ");
}

TEST(IconComposition, ThePictureShowsThroughTheFrameDarkenedByItsOpacity)
{
    QImage frame(4, 1, QImage::Format_ARGB32);
    frame.fill(qRgb(1, 2, 3));
    frame.setPixel(1, 0, qRgba(9, 9, 9, 0));
    frame.setPixel(3, 0, qRgba(9, 9, 9, 128));
    const QRect window = MeasureIconWindow(frame);
    ASSERT_EQ(window, QRect(1, 0, 3, 1));

    QImage picture(window.size(), QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    const QImage icon = ComposeItemIcon(frame, picture, window.topLeft());
    EXPECT_EQ(icon.pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(icon.pixel(2, 0), qRgb(1, 2, 3));
    EXPECT_EQ(icon.pixel(3, 0), qRgb(99, 49, 24));
}

}  // namespace
}  // namespace Zuverida

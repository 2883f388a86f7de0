#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_kinds.h"
#include "tests/support/keys.h"
#include "tests/support/records.h"

#include <algorithm>
#include <map>

namespace Zuverida {
namespace {

TEST(PropertyTree, SurvivesWithAMaskAndWithoutItsPath)
{
    CKeyArrayPosition path;
    CPossibilityList tree;
    CPropertyMask& mask = tree.Insert(std::make_unique<CPossibilityMask>()).AddMask(100, 50);
    mask.shape.AddKeyAt(10, {});
    mask.shape.GetKey(0).form.contours[0].points[2].position = {7, 8};
    mask.maskType = MaskType::Subtract;
    PutKey(mask.expansion, 3, {12});
    tree.Insert(CPossibility::Create(GroupType::Wind));
    tree.Insert(CPossibility::Create(GroupType::Transform));
    tree.Insert(std::make_unique<CPossibilityPath>(path));
    EXPECT_EQ(tree.GetKeyArrays().size(), 4u + 2 + 5 + 1);
    EXPECT_EQ(tree.GetKeyArrays(KeyKind::Position).back(), &path);

    const Bytes record = SaveToBytes(tree);
    CPossibilityList loaded;
    LoadFromBytes(loaded, record);
    EXPECT_EQ(loaded.GetChildCount(), 3);
    EXPECT_EQ(SaveToBytes(loaded), record);

    auto& copy = static_cast<CPropertyMask&>(*loaded.GetProperties()[0]);
    EXPECT_EQ(copy.name, "Mask 1");
    EXPECT_EQ(copy.maskType, MaskType::Add);
    EXPECT_EQ(copy.shape.defaultForm.contours[0].points[2].position, (VECTOR2{50, 25}));
    EXPECT_EQ(copy.shape.GetOutlinesAt(0).from.contours[0].points[2].position, (VECTOR2{7, 8}));
    EXPECT_EQ(copy.expansion.GetValueAt(0).x, 12);
    EXPECT_EQ(copy.GetDepth(), 1);
    EXPECT_EQ(loaded.GetProperties()[2]->GetDepth(), 0) << "the transform group has no row";
}

TEST(PropertyTree, RefusesWhatItCannotBuild)
{
    const std::pair<const char*, Bytes> cases[] = {
        {"path group", MakeBytes(1, 1, 5)},
        {"property under the root", MakeBytes(1, 2, 1, 0)},
        {"wrong array count", MakeBytes(1, 1, 1, 1, -1, "", false, 0)},
    };
    for (const auto& [what, record] : cases) {
        CPossibilityList tree;
        EXPECT_THROW(LoadFromBytes(tree, record), ArchiveError) << what;
    }
    CPossibilityList tree;
    tree.Insert(CPossibility::Create(GroupType::Transform));
    ExpectEveryCutRefused<CPossibilityList>(SaveToBytes(tree));
}

/// Whether the record holds the string as the archive stores it.
bool HoldsText(const Bytes& record, const std::string& text)
{
    const Bytes stored = MakeBytes(text);
    return std::ranges::search(record, stored).begin() != record.end();
}

TEST(PropertyTree, StoresCaptionsAsTheWritersTextsAndReadsThemBackAsStored)
{
    CKeyArrayPosition path;
    path.isPath = true;
    CPossibilityList tree;
    CPropertyMask& mask = tree.Insert(std::make_unique<CPossibilityMask>()).AddMask(100, 50);
    mask.shape.labelRect = {4, 5, 60, 18};
    tree.Insert(CPossibility::Create(GroupType::Wind));
    tree.Insert(CPossibility::Create(GroupType::Transform));

    ArchiveContext translated;
    const std::map<std::string, std::string, std::less<>> texts = {
        {"NTransform", "Umformung"}, {"NWinds", "Winde"},      {"KAnchor", "Anker"},
        {"KPath", "Pfad"},           {"KMaskShape", "Form"},   {"Mask Shape", "Maskenform"},
        {"KWindStrength", "Stärke"}, {"KOpacity", "Deckkraft"}};
    translated.storedText = [&](std::string_view name) {
        const auto found = texts.find(name);
        return found != texts.end() ? found->second : std::string(name);
    };

    const Bytes record = SaveToBytes(tree, translated);
    const struct {
        const char* text;
        bool inTexts, inKeys;
    } cases[] = {
        {"Umformung", true, false},  {"NTransform", false, true}, {"Winde", true, false}, {"Anker", true, false},
        {"KAnchor", false, true},    {"Stärke", true, false},     {"Form", true, false},  {"Maskenform", true, false},
        {"Mask Shape", false, true}, {"Mask 1", true, true},      {"KScale", true, true},
    };
    const Bytes plain = SaveToBytes(tree);
    for (const auto& c : cases) {
        EXPECT_EQ(HoldsText(record, c.text), c.inTexts) << c.text;
        EXPECT_EQ(HoldsText(plain, c.text), c.inKeys) << c.text << ", as the libraries write it";
    }
    EXPECT_TRUE(HoldsText(SaveToBytes(path, translated), "Pfad"));
    EXPECT_TRUE(HoldsText(SaveToBytes(path), "KPath"));

    // A property keeps the name read; a key array's caption follows its kind, whatever the file says.
    CPossibilityList loaded;
    LoadFromBytes(loaded, record);
    const std::vector<CProperty*> properties = loaded.GetProperties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[1]->name, "Winde");
    EXPECT_EQ(properties[2]->name, "Umformung");
    EXPECT_EQ(properties[2]->GetKeyArrays()[0]->GetCaption(), "KAnchor");
    const auto& shape = static_cast<CPropertyMask&>(*properties[0]).shape;
    EXPECT_EQ(shape.labelRect, (std::array<std::int32_t, 4>{4, 5, 60, 18}));
    EXPECT_EQ(SaveToBytes(loaded, translated), record) << "texts are stored as they are";
}

TEST(Mask, TakesTheLowestFreeNumber)
{
    CPossibilityMask masks;
    masks.AddMask(1, 1);
    EXPECT_EQ(masks.AddMask(1, 1).name, "Mask 2");
    masks.Remove(0);
    EXPECT_EQ(masks.AddMask(1, 1).name, "Mask 1");
}

TEST(Mask, BlendModesCombineAreas)
{
    // An outline stands for a set of cells, one to a contour.
    const auto outline = [](std::string_view cells) {
        FormRecord form;
        for (const char cell : cells)
            form.contours.push_back({.kind = static_cast<std::uint8_t>(cell)});
        return form;
    };
    const auto cellsOf = [](const FormRecord& form) {
        std::string cells;
        for (const CContour& contour : form.contours)
            cells += static_cast<char>(contour.kind);
        return cells;
    };
    const auto combine = [&](const FormRecord& a, const FormRecord& b, bool aInside, bool bInside) {
        std::string cells;
        for (const char cell : {'a', 'b', 'c'}) {
            const bool inA = cellsOf(a).find(cell) != std::string::npos;
            const bool inB = cellsOf(b).find(cell) != std::string::npos;
            if (inA && inB ? aInside == bInside : (inA && !aInside) || (inB && !bInside))
                cells += cell;
        }
        return outline(cells);
    };

    const struct {
        MaskType type;
        std::string before, after;
    } cases[] = {
        {MaskType::Add, "", "bc"},          {MaskType::Add, "ab", "abc"},    {MaskType::Intersect, "ab", "b"},
        {MaskType::Intersect, "a", ""},     {MaskType::Subtract, "ab", "a"}, {MaskType::Subtract, "", "a"},
        {MaskType::Difference, "ab", "ac"}, {MaskType::None, "", ""},        {MaskType::Unset, "ab", "ab"},
    };
    for (const auto& c : cases) {
        std::optional<FormRecord> area;
        if (!c.before.empty())
            area = outline(c.before);
        ApplyMask(c.type, area, outline("bc"), outline("abc"), combine);
        EXPECT_EQ(area.has_value(), !c.after.empty()) << GetMaskTypeName(c.type);
        EXPECT_EQ(cellsOf(area.value_or(FormRecord())), c.after) << GetMaskTypeName(c.type);
    }
}

TEST(Mask, TakesItsModeByCodeAndHasNoneOutsideThem)
{
    CPropertyMask mask;
    for (int code = 0; code <= 6; ++code) {
        mask.SetMaskType(code);
        ASSERT_TRUE(mask.HasMaskType()) << code;
        EXPECT_EQ(static_cast<int>(mask.maskType), code);
    }
    EXPECT_EQ(GetMaskTypeName(mask.maskType), "MaskTypeDifference");
    for (const int code : {7, -1, 300}) {
        mask.SetMaskType(code);
        EXPECT_FALSE(mask.HasMaskType()) << code;
        EXPECT_EQ(CreateMaskType(code), std::nullopt);
        EXPECT_EQ(GetMaskTypeName(mask.maskType), "");
    }
}

}  // namespace
}  // namespace Zuverida

#include "engine/curves/keys/key_clipboard.h"
#include "engine/curves/keys/path_cache.h"
#include "tests/support/keys.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

using Frames = std::vector<int>;

Bytes OldEmptyArray(int kind)
{
    return MakeBytes(0, 1.0, 2.0, 3.0, false, 0, kind, "caption");
}

TEST(KeyArray, HoldsOutsideItsKeysAndInterpolatesBetween)
{
    CKeyArrayAnchor keys;
    keys.value = {7, 8, 9};
    EXPECT_EQ(keys.GetValueAt(5), keys.value);

    PutKey(keys, 20, {30, 0, 10});
    PutKey(keys, 10, {10, 4, 0});
    const std::pair<int, KeyVector> cases[] = {
        {0, {10, 4, 0}}, {10, {10, 4, 0}}, {15, {20, 2, 5}}, {20, {30, 0, 10}}, {99, {30, 0, 10}}};
    for (const auto& [frame, expected] : cases)
        EXPECT_EQ(keys.GetValueAt(frame), expected) << frame;

    PutKey(keys, 10, {});
    const KeyIndices indices = keys.FindKeyIndices(10);
    EXPECT_EQ((Frames{indices.before, indices.at, indices.after}), (Frames{-1, 1, 2}));
    // Of two keys at one frame the walk meets the first; the value editors change, and show, the last.
    EXPECT_EQ(keys.FindKeysAround(10).first, &keys.GetKey(0));
    EXPECT_EQ(keys.FindKeysAround(10).second, nullptr);
    EXPECT_EQ(keys.FindKeysAround(12).first, &keys.GetKey(1));
    EXPECT_EQ(keys.FindKeysAround(12).second, &keys.GetKey(2));
    EXPECT_EQ(keys.GetValueAt(10), (KeyVector{}));
    EXPECT_EQ(static_cast<CKeyAnchor&>(keys.AddKeyAt(15, {})).value.z, 5) << "a new key keeps z";
}

TEST(KeyArray, AnglesSplitIntoTurnsTowardZero)
{
    CKeyRotation key;
    key.angle = -370;
    EXPECT_EQ(key.GetTurnCount(), -1);
    EXPECT_EQ(key.GetAngleInTurn(), -10);
    key.angle = 725;
    key.SetTurnCount(3);
    EXPECT_EQ(key.angle, 1085);

    CKeyArrayWindDirection wind;
    wind.value = {2, 30, 0};
    EXPECT_EQ(wind.GetValueAt(0).x, 750);
    wind.AddKeyAt(4, {});
    EXPECT_EQ(wind.GetValueAt(0).x, 750);
}

TEST(KeyArray, TimeEditsKeepTheOrder)
{
    CKeyArrayScale keys;
    keys.loopPeriod = 4;
    PutKey(keys, 3, {}).selected = true;
    PutKey(keys, 5, {});
    keys.ScaleTimes(0.5);
    EXPECT_EQ(FramesOf(keys), (Frames{1, 2}));
    EXPECT_EQ(keys.loopPeriod, 2);
    keys.ShiftSelected(4);
    EXPECT_EQ(FramesOf(keys), (Frames{2, 5}));
    keys.StretchFromFirstKey(0.5);
    keys.StretchFromFirstKey(2);
    EXPECT_EQ(FramesOf(keys), (Frames{2, 5})) << "the fraction is remembered";
    keys.RetimeKeys(10, 30);
    keys.DeleteSelected();
    EXPECT_EQ(FramesOf(keys), (Frames{6}));
}

TEST(KeyArray, InsertingIntoACurveKeepsItsShape)
{
    const KeySpace space{.is3d = true, .handleScale = 2};
    CKeyArrayPosition keys;
    PutKey(keys, 0, {0, 0, 0}).outHandle = {0, 40, 8};
    PutKey(keys, 100, {100, 0, 0}).inHandle = {0, 40, 8};
    CKeyArrayPosition split = keys;
    split.AddKeyAt(50, space);
    EXPECT_TRUE(IsNear(split.GetKey(1).value, {50, 60, 12}));
    EXPECT_FALSE(split.HasSamePath(keys));

    // The curve is symmetric, so each half also keeps its half of the time.
    TRACK_PATH_CACHE cache;
    for (int frame = 0; frame <= 100; frame += 10) {
        const KeyVector expected = keys.GetPointAt(frame, space, cache);
        EXPECT_TRUE(IsNear(split.GetPointAt(frame, space, cache), expected, 0.2)) << frame;
    }

    keys.curved = false;
    keys.AddKeyAt(50, space);
    EXPECT_EQ(keys.GetKey(0).outHandle, (KeyVector{0, 40, 8}));
}

TEST(KeyArray, AKeyInsertedIntoACurveLiesWhereThePathPassesAndKeepsTheMotion)
{
    for (const KeySpace space : {KeySpace{.is3d = false, .handleScale = 1}, KeySpace{.is3d = true, .handleScale = 2}}) {
        CKeyArrayPosition keys;
        PutKey(keys, 0, {0, 0, 0});
        PutKey(keys, 100, {250, 120, 40});
        TRACK_PATH_CACHE cache;
        std::vector<KeyVector> before;
        for (int frame = 0; frame <= 100; frame += 5)
            before.push_back(keys.GetPointAt(frame, space, cache));

        // Well off the middle of a bent curve, where a share of the time is not that share of the parameter.
        const KeyVector& key = static_cast<CKeyPosition&>(keys.AddKeyAt(80, space)).value;
        EXPECT_TRUE(IsNear(key, before[16], 0.5)) << (space.is3d ? "in 3D" : "in 2D");
        for (int frame = 0; frame <= 100; frame += 5)
            EXPECT_TRUE(IsNear(keys.GetPointAt(frame, space, cache), before[frame / 5], 0.5))
                << frame << (space.is3d ? " in 3D" : " in 2D");
    }
}

TEST(KeyArray, CurvesRunAtConstantSpeedAndMayHaveNoLength)
{
    CKeyArrayPosition keys;
    TRACK_PATH_CACHE cache;
    PutKey(keys, 0, {5, 5, 0}).outHandle = {};
    PutKey(keys, 10, {105, 5, 0}).inHandle = {};
    EXPECT_TRUE(IsNear(keys.GetPointAt(2, {}, cache), {25, 5, 0}));
    keys.GetKey(1).value = {5, 5, 0};
    EXPECT_EQ(keys.GetPointAt(2, {}, cache), (KeyVector{5, 5, 0}));
}

TEST(KeyArray, PastesRowsByTheirFramesOrSpreadEvenly)
{
    CKeyArrayRotation source;
    PutKey(source, 10, {-370}).orientation = {0, 1, 0, 0};
    PutKey(source, 12, {5});
    PutKey(source, 19, {725});
    EXPECT_FALSE(source.CopySelection());
    source.SelectAll();
    KEY_CLIPBOARD clip;
    KEY_CLIPBOARD copied = source.CopySelection().value();
    CopyThroughMemory(clip, copied);

    const KeyPasteTarget target{.currentFrame = 100, .firstFrame = 10, .start = 1, .end = 3, .framesPerSecond = 10};
    CKeyArrayRotation timed;
    timed.PasteKeys(clip, target);
    EXPECT_EQ(FramesOf(timed), (Frames{100, 102, 109}));
    EXPECT_EQ(timed.GetKey(0).angle, -370);
    EXPECT_EQ(timed.GetKey(0).orientation, (QUATERNION{0, 1, 0, 0}));
    EXPECT_TRUE(timed.GetKey(2).selected);

    clip.rows[0].frame = KeyRow::kNoFrame;
    CKeyArrayRotation spread;
    spread.PasteKeys(clip, target);
    EXPECT_EQ(FramesOf(spread), (Frames{10, 20, 30}));
}

TEST(KeyArray, PastesAValueIntoTheCurrentFrame)
{
    KEY_CLIPBOARD clip;
    clip.SetValue({40, -1, 0});
    CKeyArrayOpacity keys;
    keys.PasteKeys(clip, {.currentFrame = 3});
    EXPECT_FALSE(keys.HasKeys());
    EXPECT_EQ(keys.value.x, 40);

    EXPECT_EQ(keys.AddKeyAt(0, {}).GetValue(), (KeyVector{40, 0xFFFFFF, 0}));
    EXPECT_EQ(keys.GetKey(0).colour, -1) << "a new key's colour has every bit set";
    for (const double opacity : {60.0, 70.0}) {
        clip.value.x = opacity;
        keys.PasteKeys(clip, {.currentFrame = 3});
        EXPECT_EQ(FramesOf(keys), (Frames{0, 3}));
        EXPECT_EQ(keys.GetKey(1).GetValue(), (KeyVector{opacity, 0xFFFFFF, 0}));
    }
}

TEST(KeyArray, ResetsToKeysForTheCallerToFill)
{
    CKeyArrayScale keys;
    keys.value = {1, 2, 3};
    keys.loopPeriod = 4;
    keys.modeEnabled = true;
    PutKey(keys, 3, {5, 5, 5});
    keys.Reset(3);
    ASSERT_EQ(keys.GetKeyCount(), 3);
    EXPECT_EQ(FramesOf(keys), (Frames{0, 0, 0}));
    EXPECT_EQ(keys.GetKey(2).GetValue(), CKeyArrayScale().CreateKey()->GetValue());
    EXPECT_EQ(keys.value, KeyVector{});
    EXPECT_EQ(keys.loopPeriod, 0);
    EXPECT_FALSE(keys.modeEnabled);
    EXPECT_EQ(keys.GetValueAt(0), keys.GetKey(0).GetValue()) << "every key can be asked";
    keys.Reset(0);
    EXPECT_FALSE(keys.HasKeys());
}

TEST(KeyArray, CopiesThroughItsRecord)
{
    CKeyArrayPosition source;
    source.value = {1, 2, 3};
    source.loopPeriod = 2;
    source.loop = KeyLoop::Life;
    source.keyable = false;
    PutKey(source, 9, {1, 1, 1});
    PutKey(source, 4, {2, 2, 2});

    CKeyArrayPosition copy;
    copy.loop = KeyLoop::Seconds;
    PutKey(copy, 1, {});
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(FramesOf(copy), (Frames{4, 9}));
    EXPECT_EQ(copy.loopPeriod, 2);
    EXPECT_EQ(copy.loop, KeyLoop::Seconds) << "the record holds neither";
    EXPECT_TRUE(copy.keyable);
    EXPECT_TRUE(copy.CopyFrom(copy));

    CKeyArrayScale other;
    EXPECT_FALSE(other.CopyFrom(source));
    EXPECT_FALSE(other.HasKeys());
}

TEST(KeyArrayRecord, HasTheStoredLayout)
{
    const Bytes key = MakeBytes(9, 4, 0.5, true, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, true);
    const Bytes record = MakeBytes(1, 0.0, 0.0, 0.0, false, 1, 1, 2.5, 1, true, key, "KPosition", false);
    CKeyArrayPosition keys;
    LoadFromBytes(keys, record);
    EXPECT_EQ(keys.GetMode(), KeyMode::Speed);
    EXPECT_EQ(keys.GetKey(0).frame, 4);
    EXPECT_EQ(keys.GetKey(0).outHandle, (KeyVector{7, 8, 9}));
    EXPECT_FALSE(keys.curved);
    EXPECT_EQ(SaveToBytes(keys), record);
    ExpectEveryCutRefused<CKeyArrayPosition>(record);

    CKeyArrayPosition copy;
    EXPECT_FALSE(copy.Assign(CKeyArrayAnchor()));
    EXPECT_FALSE(copy.IsEqual(keys));
    EXPECT_TRUE(copy.Assign(keys));
    EXPECT_TRUE(copy.IsEqual(keys));
}

TEST(KeyArrayRecord, ReadsOlderForms)
{
    const struct {
        Bytes tail;
        int components;
        double xy, xz;
    } cases[] = {
        {MakeBytes(0.5), 1, 0.5, 1},
        {MakeBytes(-231679.0, 7, 2.0, 4.0), 1, 2, 4},
        {MakeBytes(-231678.0, 3, 7, 2.0, 4.0), 3, 2, 4},
    };
    for (const auto& c : cases) {
        CKeyArrayScale keys;
        keys.loopPeriod = 5;
        LoadFromBytes(keys, MakeBytes(OldEmptyArray(2), c.tail, true, false));
        EXPECT_EQ(keys.loopPeriod, 0);
        EXPECT_EQ(keys.componentCount, c.components);
        EXPECT_EQ(keys.ratioXY, c.xy);
        EXPECT_EQ(keys.ratioXZ, c.xz);
        EXPECT_FALSE(keys.emitterFlagB);
    }
}

TEST(KeyArrayRecord, RefusesDamage)
{
    const std::pair<const char*, Bytes> cases[] = {
        {"another kind", OldEmptyArray(2)},
        {"wild count", MakeBytes(0, 0.0, 0.0, 0.0, false, 2000000000, 0, "")},
        {"unknown mode", MakeBytes(1, 0.0, 0.0, 0.0, false, 0, 0, 0.0, 3, true, "")},
    };
    for (const auto& [what, record] : cases) {
        CKeyArrayAnchor keys;
        EXPECT_THROW(LoadFromBytes(keys, record), ArchiveError) << what;
    }
}

}  // namespace
}  // namespace Zuverida

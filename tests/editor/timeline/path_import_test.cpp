#include "editor/timeline/path_import.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

ByteView Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::string kHeader =
    "// Doruv Particles\r\n// comp 720 576\r\n// par 1.0\r\n// framerate 25\r\n// version 1.0\r\n";

TEST(PathParser, SplitsLinesAndWords)
{
    CParser parser;
    parser.Parse(Bytes("//comp 1,2;3\r\n\r\n  \r\na\tb c\rd\nlast"));
    ASSERT_EQ(parser.GetLineCount(), 3);
    EXPECT_EQ(parser.GetWordCount(0), 5);
    EXPECT_EQ(parser.GetWord(0, 0), "//");
    EXPECT_EQ(parser.GetWord(0, 1), "comp");
    EXPECT_EQ(parser.GetWord(0, 4), "3");
    ASSERT_EQ(parser.GetWordCount(1), 2);
    EXPECT_EQ(parser.GetWord(1, 0), "a\tb");
    EXPECT_EQ(parser.GetWord(1, 1), "c\rd");
    EXPECT_EQ(parser.GetWord(2, 0), "last");
}

class PathImport : public testing::Test {
protected:
    PathImport() { PutKey(flat.GetTransform().position, 99, {5, 5, 5}); }

    CTimeline timeline;
    CTrackEmpty flat{timeline};
    CTrackEmpty space{timeline, true};
};

TEST_F(PathImport, MakesStraightKeysInTimeOrderFromPixels)
{
    const std::string text = kHeader + "25: 0 0 0\r\n0:, 360, 288, 0\r\n12: 12.9 -3.7 40\r\nskip 1 2 3\r\n7: 1 2\r\n"
                                       "9:\t1\t2\t3\r\n// comp 10 10\r\n";
    CKeyArrayPosition& keys = flat.GetTransform().position;
    ASSERT_TRUE(ImportPath(Bytes(text), flat));
    EXPECT_FALSE(keys.curved);
    ASSERT_EQ(FramesOf(keys), (std::vector<int>{0, 12, 25}));
    EXPECT_TRUE(IsNear(keys.GetKey(0).value, {0, 0, 0}));
    EXPECT_TRUE(IsNear(keys.GetKey(1).value, {12 - 360, -3 - 288, 0}));
    EXPECT_TRUE(IsNear(keys.GetKey(2).value, {-360, -288, 0}));

    // Capitals, and lines that end in LF alone.
    ASSERT_TRUE(ImportPath(Bytes("// DORUV PARTICLES\n// COMP 100 50\n// PAR 2\r\n// FrameRate 30\n3: 50 0 7"), space));
    EXPECT_TRUE(IsNear(space.GetTransform().position.GetKey(0).value, {0, -50, 7}));
}

TEST_F(PathImport, AnIncompleteHeaderChangesNothing)
{
    const char* headers[] = {
        "// Doruv Particles\r\n// comp 720 576\r\n// par 1\r\n0: 1 2 3",               // no frame rate
        "// Doruv Particles\r\n// comp 720\r\n// par 1\r\n// framerate 25\r\n",        // a word too few
        "// Doruv Sparkles\r\n// comp 720 576\r\n// par 1\r\n// framerate 25\r\n",     // another product
        "// Doruv Particles\r\n// comp 720 576\r\n// par nan\r\n// framerate 25\r\n",  // no aspect
        "0: 1 2 3\r\n// Doruv Particles\r\n// comp 720 576\r\n// par 1\r\n// framerate 25\r\n",
    };
    for (const char* header : headers) {
        EXPECT_FALSE(ImportPath(Bytes(header), flat)) << header;
        EXPECT_EQ(FramesOf(flat.GetTransform().position), std::vector<int>{99}) << header;
        EXPECT_TRUE(flat.GetTransform().position.curved);
    }
}

}  // namespace
}  // namespace Zuverida

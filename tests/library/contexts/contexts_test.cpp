#include "tests/library/contexts/library_fixture.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

using testing::ElementsAre;

using Contexts = LibraryTest;

std::vector<int> List(int (*list)(int*, int))
{
    std::vector<int> slots(list(nullptr, 0));
    EXPECT_EQ(list(slots.data(), slots.size()), std::ssize(slots));
    return slots;
}

TEST_F(Contexts, AreNumberedDownwardsAndRecycled)
{
    EXPECT_EQ(Doruv_GetContext(), 9);
    for (const int expected : {8, 7, 6, 5, 4, 3, 2, 1, 11, 10, 14, 13, 12}) {
        EXPECT_EQ(Doruv_CreateContext(), expected);
        EXPECT_EQ(Doruv_GetContext(), expected);
    }
    EXPECT_EQ(Doruv_DestroyContext(5), DORUV_SUCCESS);
    for (const int none : {5, 0, -1, 15, 1000}) {
        EXPECT_EQ(Doruv_SelectContext(none), DORUV_ERROR) << none;
        EXPECT_EQ(Doruv_DestroyContext(none), DORUV_ERROR) << none;
    }
    EXPECT_EQ(Doruv_CreateContext(), 5);
}

TEST_F(Contexts, StopAtTheLastNumberThatAHandleCanCarry)
{
    for (int made = 1; made < 127; ++made)
        ASSERT_THAT(Doruv_CreateContext(), testing::AllOf(testing::Ge(1), testing::Le(127)));
    EXPECT_EQ(Doruv_CreateContext(), DORUV_ERROR);
    ASSERT_EQ(Doruv_SelectContext(127), DORUV_SUCCESS);
    EXPECT_GT(OpenSample(), 0);
}

TEST_F(Contexts, HandlesFindTheirOwnContextUntilItGoes)
{
    const int file = OpenSample();
    EXPECT_EQ(file, DORUV_HANDLE(9, 1));
    const int other = Doruv_CreateContext();
    const int emitter = Doruv_LoadEmitter(file, "Logo");
    EXPECT_EQ(Doruv_GetHMContext(emitter), 9);
    EXPECT_EQ(Doruv_ContextEmitters(nullptr, 0), 0);
    EXPECT_EQ(Doruv_GetFileName(DORUV_HANDLE(other, 1)), nullptr);

    Doruv_SelectContext(9);
    Doruv_DestroyContext(9);
    EXPECT_EQ(Doruv_DuplicateEmitter(emitter), 0);
    EXPECT_EQ(Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE), 0) << "no current context";

    Doruv_DestroyContext(other);
    EXPECT_EQ(Doruv_GetContext(), 9);
    EXPECT_EQ(Doruv_CreateContext(), 8);
}

TEST_F(Contexts, ListTheSlotsOfWhatTheyHold)
{
    const int file = OpenSample();
    Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    Doruv_LoadEmitter(file, "Glow");
    Doruv_LoadEmitter(file, "Logo");

    EXPECT_THAT(List(Doruv_ContextFiles), ElementsAre(1));
    EXPECT_THAT(List(Doruv_ContextStreams), ElementsAre(1, 2));
    EXPECT_THAT(List(Doruv_ContextCameras), ElementsAre(1));
    EXPECT_THAT(List(Doruv_ContextEmitters), ElementsAre(9, 6)) << "Glow has two members";

    int first[2] = {0, -7};
    EXPECT_EQ(Doruv_ContextStreams(first, 1), 1);
    EXPECT_THAT(first, ElementsAre(1, -7));
}

TEST_F(Contexts, SettingsOutlastThem)
{
    EXPECT_STREQ(Doruv_GetVersion(), "Doruv Ziridiriv API 3D 3.54");
    EXPECT_EQ(Doruv_SetAxis(DORUV_AXIS_pZnXnY), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_SetAxis(48), DORUV_ERROR);
    EXPECT_EQ(Doruv_SetAxis(-1), DORUV_ERROR);
    EXPECT_FALSE(Doruv_EnableZBuffer(false));
    Doruv_DestroyAll();
    EXPECT_FALSE(Doruv_IsZBufferEnabled());
    EXPECT_EQ(Doruv_GetAxis(), 26);
}

TEST_F(Contexts, ConvertTextsIntoOneBufferForEachEncoding)
{
    const char text[] = "a\xC3\xA9\xF0\x9F\x94\xA5";
    const unsigned short* wide = Doruv_UTF8to16(text);
    const unsigned int* points = Doruv_UTF16to32(wide);
    EXPECT_THAT(std::vector(wide, wide + 5), ElementsAre('a', 0xE9, 0xD83D, 0xDD25, 0));
    EXPECT_THAT(std::vector(points, points + 4), ElementsAre('a', 0xE9, 0x1F525, 0));
    EXPECT_STREQ(Doruv_UTF32to8(points), text);
    EXPECT_STREQ(Doruv_UTF16to8(Doruv_UTF32to16(Doruv_UTF8to32(text))), text);

    EXPECT_EQ(*Doruv_UTF8to16(""), 0);
    EXPECT_EQ(Doruv_UTF8to16(nullptr), nullptr);
    EXPECT_EQ(Doruv_UTF8to32("a\xF0\x9F"), nullptr);
}

}  // namespace
}  // namespace Zuverida

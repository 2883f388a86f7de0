#include "library/core/open_file.h"
#include "tests/support/mask_effect.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(MaskRecord, TheLibraryReadsTheMaskPointsThatWereSaved)
{
    CDoruvFileEditor effect = MakeMaskedEffect();
    const auto expected = MaskPoints(*effect.Root().Children().front());
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(expected[0].size(), 4u);
    ASSERT_EQ(expected[1].size(), 6u);

    const Bytes bytes = effect.SaveToMemory();
    CDoruvStreamMemory stream(bytes);
    CDoruvFile file;
    ASSERT_TRUE(file.Load(stream, {}));
    const EmitterAT* entry = file.Index().FindEmitter("Masked");
    ASSERT_TRUE(entry);
    const std::shared_ptr<CItem2> item = file.ReadItem(*entry);
    ASSERT_TRUE(item);
    EXPECT_EQ(MaskPoints(*item), expected);
}

}  // namespace
}  // namespace Zuverida

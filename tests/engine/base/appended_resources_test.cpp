#include "engine/base/appended_resources.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string TextOf(std::optional<ByteView> bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

const Bytes kProgram = BytesOf("\x7F"
                               "ELF the program itself");

TEST(AppendedResources, AreFoundByNameBehindAnUntouchedProgram)
{
    const Bytes file = AppendResources(kProgram, {{"OPTIONS", BytesOf("settings")}, {"PTC", BytesOf("effect")}});
    EXPECT_TRUE(std::equal(kProgram.begin(), kProgram.end(), file.begin()));
    EXPECT_EQ(TextOf(FindResource(file, "OPTIONS")), "settings");
    EXPECT_EQ(TextOf(FindResource(file, "PTC")), "effect");
    EXPECT_FALSE(FindResource(file, "ptc")) << "names are compared as they are";
    EXPECT_EQ(ResourceIndex::Read(file).programSize, kProgram.size());

    const ResourceIndex none = ResourceIndex::Read(kProgram);
    EXPECT_TRUE(none.resources.empty());
    EXPECT_EQ(none.programSize, kProgram.size());
}

TEST(AppendedResources, ReplaceThoseOfTheSameNameAndKeepTheOthers)
{
    const Bytes first = AppendResources(kProgram, {{"STRING1", BytesOf("Old title")}, {"PTC", BytesOf("effect")}});
    const Bytes second = AppendResources(first, {{"STRING1", BytesOf("Snow")}, {"OPTIONS", {}}});
    EXPECT_EQ(TextOf(FindResource(second, "STRING1")), "Snow");
    EXPECT_EQ(TextOf(FindResource(second, "PTC")), "effect");
    EXPECT_EQ(TextOf(FindResource(second, "OPTIONS")), "") << "an empty resource is one too";
    EXPECT_EQ(ResourceIndex::Read(second).resources.size(), 3u);
    EXPECT_EQ(ResourceIndex::Read(second).programSize, kProgram.size()) << "the old resources are not program";
}

TEST(AppendedResources, ADamagedFooterOrIndexMeansNone)
{
    const Bytes good = AppendResources(kProgram, {{"PTC", BytesOf("effect")}});
    const std::size_t footer = good.size() - kResourceFooterSize;
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes.at(at) = value;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"cut by one byte", Bytes(good.begin(), good.end() - 1)},
        {"cut inside the data", Bytes(good.begin(), good.begin() + 30)},
        {"no footer at all", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(footer))},
        {"shorter than a footer", BytesOf("ZVRDRSRC")},
        {"a foreign signature", changed(good.size() - 1, 'X')},
        {"an index offset beyond the file", changed(footer + 7, 0x40)},
        {"an index size that does not end at the footer", changed(footer + 8, 0xFF)},
        {"a huge count", changed(footer + 15, 0x7F)},
        {"a resource beyond the index", changed(footer - 9, 0x01)},
        {"a resource size beyond the file", changed(footer - 1, 0x10)},
    };
    for (const auto& c : cases) {
        const ResourceIndex index = ResourceIndex::Read(c.file);
        EXPECT_TRUE(index.resources.empty()) << c.what;
        EXPECT_EQ(index.programSize, c.file.size()) << c.what;
        EXPECT_FALSE(FindResource(c.file, "PTC")) << c.what;
        // Building on a damaged file keeps all of it as the program, and works.
        EXPECT_EQ(TextOf(FindResource(AppendResources(c.file, {{"PTC", BytesOf("new")}}), "PTC")), "new") << c.what;
    }
}

}  // namespace
}  // namespace Zuverida

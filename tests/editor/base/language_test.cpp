#include "editor/base/language.h"

#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"
#include "tests/support/test_files.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(Language, UsersTableReplacesTheTextsThatItHas)
{
    const TemporaryFolder folder;
    const QByteArray table =
        "\xEF\xBB\xBF\"Error\"\t\"Ошибка\"\r\nA comment\r\n\"Two words\" \"a\\nb \\\"c\\\"\"\r\n\"Warning\" \"cut";
    ASSERT_FALSE(WriteFileSafely(folder.Path("language.lng"), ViewOf(table)));

    CLanguageManager language;
    EXPECT_FALSE(language.Load(ToQt(folder.Path("missing.lng"))));
    ASSERT_TRUE(language.Load(ToQt(folder.Path("language.lng"))));
    EXPECT_EQ(ToUtf8(language.GetText("Error")), "Ошибка");
    EXPECT_EQ(ToUtf8(language.GetText("Two words")), "a\nb \"c\"");
    EXPECT_EQ(ToUtf8(language.GetText("Warning")), "Warning");
    EXPECT_EQ(ToUtf8(language.GetText("no such key")), "?");
}

TEST(Language, EveryKeyThatTheSourcesNameHasAnEnglishText)
{
    // The engine asks its host for the texts of its reports, which the editor takes from the same tables.
    const std::pair<const char*, QRegularExpression> folders[] = {
        {"../../editor", QRegularExpression(R"re(\bText\("([^"]+)"\))re")},
        {"../../engine", QRegularExpression(R"re(\bGetText\("([^"]+)"\))re")},
    };
    for (const auto& [folder, lookup] : folders) {
        int found = 0;
        QDirIterator sources(ToQt(FixturePath(folder)), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const std::string path = ToUtf8(sources.next());
            for (const QRegularExpressionMatch& match : lookup.globalMatch(ToByteArray(ReadFile(path).value()))) {
                const std::string key = ToUtf8(match.captured(1));
                EXPECT_TRUE(GetLanguageManager().HasText(key)) << key << " in " << path;
                ++found;
            }
        }
        EXPECT_GT(found, 0) << folder;
    }
}

}  // namespace
}  // namespace Zuverida

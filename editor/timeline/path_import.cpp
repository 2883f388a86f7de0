#include "editor/timeline/path_import.h"

#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/track.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace Zuverida {
namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == ';';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The number at the start of a word, after blanks and a sign; 0 when there is none.
std::string_view SkipBlanks(std::string_view word)
{
    while (!word.empty() && IsSpace(word.front()))
        word.remove_prefix(1);
    if (word.size() > 1 && word.front() == '+' && word[1] != '-')
        word.remove_prefix(1);
    return word;
}

int ReadInt(std::string_view word)
{
    word = SkipBlanks(word);
    int value = 0;
    return std::from_chars(word.data(), word.data() + word.size(), value).ec == std::errc{} ? value : 0;
}

double ReadReal(std::string_view word)
{
    word = SkipBlanks(word);
    double value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc{} && std::isfinite(value) ? value : 0;
}

std::string Lower(std::string word)
{
    for (char& c : word)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return word;
}

}  // namespace

void CParser::Parse(ByteView text)
{
    Clear();
    CLineParser line;
    std::string word;
    const auto endWord = [&] {
        if (!word.empty())
            line.AddWord(std::exchange(word, {}));
    };
    const auto endLine = [&] {
        endWord();
        if (line.GetWordCount() > 0)
            lines.push_back(std::exchange(line, {}));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(text[i]);
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r';
            endLine();
        } else if (IsSeparator(c)) {
            endWord();
        } else {
            word += c;
            if (word == "//")
                endWord();
        }
    }
    endLine();
}

bool PathHeader::IsComplete() const
{
    return !error && productSeen && width != 0 && height != 0 && frameRate != 0 && pixelAspect != 0;
}

PathHeader ReadPathHeader(const CParser& parser)
{
    PathHeader header;
    for (int line = 0; line < parser.GetLineCount(); ++line) {
        const int count = parser.GetWordCount(line);
        if (count <= 2)
            continue;
        if (parser.GetWord(line, 0) != "//")
            break;
        const std::string key = Lower(parser.GetWord(line, 1));
        const std::string first = Lower(parser.GetWord(line, 2));
        const int needed = key == "comp" ? 4 : 3;
        if (key != "doruv" && key != "comp" && key != "par" && key != "framerate" && key != "version")
            continue;
        if (count != needed) {
            header.error = true;
        } else if (key == "doruv") {
            header.productSeen = header.productSeen || first == "particles";
        } else if (key == "comp") {
            header.width = ReadInt(first);
            header.height = ReadInt(parser.GetWord(line, 3));
        } else if (key == "par") {
            header.pixelAspect = static_cast<float>(ReadReal(first));
        } else if (key == "framerate") {
            header.frameRate = ReadInt(first);
        }
    }
    return header;
}

bool ImportPath(ByteView text, CTrack& track)
{
    CParser parser;
    parser.Parse(text);
    const PathHeader header = ReadPathHeader(parser);
    if (!header.IsComplete())
        return false;

    CKeyArrayPosition& keys = track.GetTransform().position;
    keys.Clear();
    keys.curved = false;
    const bool is3d = track.Is3d();
    const double halfWidth = header.width / 2.0, halfHeight = header.height / 2.0;
    for (int line = 0; line < parser.GetLineCount(); ++line) {
        const std::string& first = parser.GetWord(line, 0);
        if (parser.GetWordCount(line) != 4 || !first.ends_with(':'))
            continue;
        CKeyPosition key;
        key.frame = ReadInt(std::string_view(first).substr(0, first.size() - 1));
        key.value = {ReadInt(parser.GetWord(line, 1)) - halfWidth,
                     header.pixelAspect * (ReadInt(parser.GetWord(line, 2)) - halfHeight),
                     is3d ? static_cast<double>(ReadInt(parser.GetWord(line, 3))) : 0.0};
        keys.AddKey(key);
    }
    return true;
}

}  // namespace Zuverida

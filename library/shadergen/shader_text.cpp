#include "library/shadergen/shader_text.h"

#include <algorithm>
#include <charconv>

namespace Zuverida {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

/// Moves past the next character that is no blank, when that is the expected one.
bool TakeCharacter(std::string_view text, std::size_t& position, char expected)
{
    position = SkipShaderBlanks(text, position);
    if (position == text.size() || text[position] != expected)
        return false;
    ++position;
    return true;
}

bool TakeNumber(std::string_view text, std::size_t& position, int& number)
{
    const std::size_t end = std::min(text.find_first_not_of("0123456789", position), text.size());
    const std::errc error = std::from_chars(text.data() + position, text.data() + end, number).ec;
    position = end;
    return error == std::errc();
}

bool TakeBracketedNumber(std::string_view text, std::size_t& position, int& number)
{
    if (!TakeCharacter(text, position, '['))
        return false;
    position = SkipShaderBlanks(text, position);
    return TakeNumber(text, position, number) && TakeCharacter(text, position, ']');
}

/// Just behind the comment that starts at `position`; `position` itself when none does.
std::size_t SkipComment(std::string_view text, std::size_t position)
{
    const std::string_view opener = text.substr(position, 2);
    if (opener != "//" && opener != "/*")
        return position;
    const std::string_view closer = opener == "//" ? "\n" : "*/";
    const std::size_t end = text.find(closer, position + opener.size());
    return end == kNowhere ? text.size() : end + closer.size();
}

}  // namespace

bool IsShaderSeparator(char character)
{
    return std::string_view("\t\n\r !%&()*+,-/:;<=>?[]{|}").find(character) != kNowhere;
}

bool IsWholeShaderToken(std::string_view text, std::size_t position, std::size_t length)
{
    const std::size_t end = position + length;
    return (position == 0 || IsShaderSeparator(text[position - 1])) &&
           (end == text.size() || IsShaderSeparator(text[end]) || text[end] == '.');
}

std::size_t SkipShaderBlanks(std::string_view text, std::size_t position)
{
    return std::min(text.find_first_not_of(" \t", position), text.size());
}

std::optional<std::size_t> FindShaderToken(std::string_view text, std::string_view name, std::size_t from)
{
    if (name.empty())
        return std::nullopt;
    for (std::size_t start = text.find(name, from); start != kNowhere; start = text.find(name, start + 1)) {
        if (IsWholeShaderToken(text, start, name.size()))
            return start;
    }
    return std::nullopt;
}

void ReplaceShaderTokens(std::string& text, std::string_view name, std::string_view replacement)
{
    std::string result;
    std::size_t done = 0;
    while (const std::optional start = FindShaderToken(text, name, done)) {
        result.append(text, done, *start - done).append(replacement);
        done = *start + name.size();
    }
    text = std::move(result.append(text, done));
}

std::optional<IndexedNameMatch> FindIndexedShaderName(std::string_view text, IndexedName name, std::size_t from)
{
    for (std::size_t start = text.find(name.base, from); start != kNowhere; start = text.find(name.base, start + 1)) {
        std::size_t end = start + name.base.size();
        int index = 0;
        const bool numbered = name.bracketed ? TakeBracketedNumber(text, end, index) : TakeNumber(text, end, index);
        if (numbered && IsWholeShaderToken(text, start, end - start))
            return IndexedNameMatch{start, end - start, index};
    }
    return std::nullopt;
}

void ReplaceIndexedShaderNames(std::string& text, IndexedName name,
                               const std::function<std::optional<std::string>(int index)>& rename)
{
    std::string result;
    std::size_t done = 0;
    while (const std::optional match = FindIndexedShaderName(text, name, done)) {
        result.append(text, done, match->position - done);
        result += rename(match->index).value_or(text.substr(match->position, match->length));
        done = match->position + match->length;
    }
    text = std::move(result.append(text, done));
}

std::string StripShaderComments(std::string_view text)
{
    std::string code;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t end = SkipComment(text, position);
        if (end == position)
            code += text[position++];
        else
            position = end;
    }
    return code + "\r\n\r\n";
}

SplitCode SplitAtClosingBrace(std::string_view text)
{
    std::size_t position = 0;
    for (int depth = 0; position < text.size(); ++position) {
        if (text[position] == '{')
            ++depth;
        else if (text[position] == '}' && --depth < 0)
            break;
    }
    return {std::string(text.substr(0, position)), std::string(text.substr(position))};
}

}  // namespace Zuverida

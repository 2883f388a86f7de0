#include "platform/render/shader_bounds.h"

#include <array>
#include <cctype>

namespace Zuverida::Gpu {
namespace {

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsStatementKeyword(std::string_view word)
{
    constexpr std::array kKeywords = {"if", "else", "for", "while", "do", "switch"};
    for (const char* keyword : kKeywords)
        if (word == keyword)
            return true;
    return false;
}

/// Walks the source once, past comments, and keeps the deepest nesting of each kind.
class NestingScan {
public:
    explicit NestingScan(std::string_view text) : source(text) {}

    /// Empty when every nesting stays within its bound.
    std::string Run()
    {
        while (at < source.size()) {
            if (std::string failure = Step(); !failure.empty())
                return failure;
        }
        return {};
    }

private:
    std::string Step()
    {
        const char c = source[at];
        if (source.substr(at).starts_with("//")) {
            SkipPast("\n");
            return {};
        }
        if (source.substr(at).starts_with("/*")) {
            SkipPast("*/");
            return {};
        }
        if (IsWordCharacter(c)) {
            const std::size_t start = at;
            while (at < source.size() && IsWordCharacter(source[at]))
                ++at;
            operators = 0;
            const std::string_view word = source.substr(start, at - start);
            if (IsStatementKeyword(word) && ++statements > ShaderBounds::kDeepestStatements)
                return Refuse("statements are nested more than " + std::to_string(ShaderBounds::kDeepestStatements) +
                              " deep without braces");
            if (word == "if" && lastWord == "else" && ++elseIfs > ShaderBounds::kMostElseIfs)
                return Refuse("there are more than " + std::to_string(ShaderBounds::kMostElseIfs) + " \"else if\"");
            lastWord = word;
            return {};
        }
        ++at;
        if (std::isspace(static_cast<unsigned char>(c)))
            return {};
        if (c == '+' || c == '-' || c == '!' || c == '~') {
            if (++operators > ShaderBounds::kLongestOperatorRun)
                return Refuse("more than " + std::to_string(ShaderBounds::kLongestOperatorRun) +
                              " operators stand in a row");
            return {};
        }
        operators = 0;
        lastWord = {};
        if (c == ';' || c == '{' || c == '}')
            statements = 0;
        if (c == '(' || c == '[' || c == '{') {
            if (++brackets > ShaderBounds::kDeepestBrackets)
                return Refuse("brackets are nested more than " + std::to_string(ShaderBounds::kDeepestBrackets) +
                              " deep");
        } else if ((c == ')' || c == ']' || c == '}') && brackets > 0) {
            --brackets;
        }
        return {};
    }

    void SkipPast(std::string_view end)
    {
        const std::size_t found = source.find(end, at + 2);
        at = found == std::string_view::npos ? source.size() : found + end.size();
    }

    std::string Refuse(const std::string& what) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < at && i < source.size(); ++i)
            line += source[i] == '\n';
        return "The shader is not translated: " + what + " (line " + std::to_string(line) + ").";
    }

    std::string_view source;
    std::size_t at = 0;
    int brackets = 0;
    int statements = 0;
    int operators = 0;
    int elseIfs = 0;
    std::string_view lastWord;  ///< The word just before, with nothing but blanks and comments after it.
};

}  // namespace

std::string CheckShaderBounds(std::string_view source)
{
    if (source.size() > ShaderBounds::kMostBytes)
        return "The shader is not translated: its source has " + std::to_string(source.size()) +
               " bytes, more than the " + std::to_string(ShaderBounds::kMostBytes) + " that a shader may have.";
    return NestingScan(source).Run();
}

}  // namespace Zuverida::Gpu

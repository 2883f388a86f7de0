#include "platform/render/shader_bounds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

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

/// The names that HLSL declares at the top of a program: variables, structures, and the members of constant buffers.
/// glslang's HLSL reader ends the process on a name that is declared there twice with another type, which HLSL
/// refuses anyway. Function names are left out, since functions may be overloaded, and so is what it cannot tell.
class GlobalNames {
public:
    explicit GlobalNames(std::string_view text) : source(text) {}

    /// The first name that is declared a second time; empty when there is none.
    std::string_view FindRedeclared()
    {
        for (std::string_view token = Next(); !token.empty(); token = Next()) {
            if (std::string_view twice = Take(token); !twice.empty())
                return twice;
        }
        return {};
    }

private:
    enum class Block { Function, Structure, Buffer, Other };

    /// One declarator: "float4x4 WVP", up to a comma or a semicolon.
    struct Piece {
        std::string_view name;
        std::string_view keyword;   ///< "struct", "cbuffer" or "tbuffer", when one came
        std::string_view typeName;  ///< the name after it
        bool hasParenthesis = false;
        bool done = false;  ///< past a ":" or "=", after which nothing is a name
        int angles = 0;
    };

    /// The next word or sign, past blanks, comments and preprocessor lines; empty at the end.
    std::string_view Next()
    {
        while (at < source.size()) {
            const char c = source[at];
            if (c == '\n') {
                lineStart = true;
                ++at;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at;
            } else if (source.substr(at).starts_with("//")) {
                SkipPast("\n");
            } else if (source.substr(at).starts_with("/*")) {
                SkipPast("*/");
            } else if (c == '#' && lineStart) {
                SkipPast("\n");
            } else {
                lineStart = false;
                const std::size_t start = at++;
                if (IsWordCharacter(c))
                    while (at < source.size() && IsWordCharacter(source[at]))
                        ++at;
                return source.substr(start, at - start);
            }
        }
        return {};
    }

    void SkipPast(std::string_view end)
    {
        const std::size_t found = source.find(end, at + 1);
        at = found == std::string_view::npos ? source.size() : found + end.size();
        lineStart = end == "\n";
    }

    bool AtScope() const { return depth == 0 || (depth == 1 && !blocks.empty() && blocks.back() == Block::Buffer); }

    std::string_view Declare(std::string_view name)
    {
        if (name.empty())
            return {};
        if (std::ranges::find(names, name) != names.end())
            return name;
        names.push_back(name);
        return {};
    }

    std::string_view Take(std::string_view token)
    {
        const char c = token.front();
        if (!AtScope()) {
            if (c == '{')
                blocks.push_back(Block::Other);
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if ((c == ')' || c == ']' || c == '}') && depth > 0)
                Close(c);
            return {};
        }
        if (IsWordCharacter(c)) {
            if (!piece.keyword.empty() && piece.typeName.empty())
                piece.typeName = token;
            else if (token == "struct" || token == "cbuffer" || token == "tbuffer")
                piece.keyword = token;
            else if (!piece.done && piece.angles == 0)
                piece.name = token;
            return {};
        }
        switch (c) {
        case '(':
        case '[':
            piece.hasParenthesis |= c == '(' && !piece.done;
            ++depth;
            return {};
        case '<':
            piece.angles += piece.done ? 0 : 1;
            return {};
        case '>':
            piece.angles -= piece.angles > 0 ? 1 : 0;
            return {};
        case ':':
        case '=':
            piece.done |= piece.angles == 0;
            return {};
        case ',':
        case ';': {
            if (piece.angles > 0)
                return {};
            const std::string_view twice = piece.hasParenthesis ? std::string_view() : Declare(piece.name);
            piece = c == ',' ? Piece{{}, piece.keyword, piece.typeName} : Piece{};
            return twice;
        }
        case '{': {
            const Block block = piece.keyword == "struct" ? Block::Structure
                                : !piece.keyword.empty()  ? Block::Buffer
                                : piece.hasParenthesis    ? Block::Function
                                                          : Block::Other;
            const std::string_view twice = Declare(piece.typeName);
            blocks.push_back(block);
            ++depth;
            piece = {};
            return twice;
        }
        case '}':
            if (depth > 0)
                Close(c);
            return {};
        default:
            return {};
        }
    }

    void Close(char c)
    {
        --depth;
        if (c == '}' && !blocks.empty()) {
            blocks.pop_back();
            // "struct S { ... } s;" goes on to declare s.
            if (AtScope())
                piece = {};
        }
    }

    std::string_view source;
    std::size_t at = 0;
    bool lineStart = true;
    int depth = 0;
    std::vector<Block> blocks;  ///< of the braces that are open
    Piece piece;
    std::vector<std::string_view> names;
};

}  // namespace

std::string CheckShaderBounds(std::string_view source, ShaderLanguage language)
{
    if (source.size() > ShaderBounds::kMostBytes)
        return "The shader is not translated: its source has " + std::to_string(source.size()) +
               " bytes, more than the " + std::to_string(ShaderBounds::kMostBytes) + " that a shader may have.";
    if (std::string failure = NestingScan(source).Run(); !failure.empty())
        return failure;
    if (language == ShaderLanguage::Hlsl)
        if (const std::string_view twice = GlobalNames(source).FindRedeclared(); !twice.empty())
            return "The shader is not translated: \"" + std::string(twice) + "\" is declared twice at its top.";
    return {};
}

}  // namespace Zuverida::Gpu

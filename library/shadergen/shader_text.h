#pragma once

// Searching and rewriting the code that users write. None of it parses the language: it knows only separators, comments
// and braces.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Zuverida {

/// The period is none: it may follow a token, but a name behind it belongs to what stands before.
bool IsShaderSeparator(char character);
bool IsWholeShaderToken(std::string_view text, std::size_t position, std::size_t length);
std::size_t SkipShaderBlanks(std::string_view text, std::size_t position);

/// The first place from `from` on where `name` is a whole token. An empty name is never found.
std::optional<std::size_t> FindShaderToken(std::string_view text, std::string_view name, std::size_t from = 0);
void ReplaceShaderTokens(std::string& text, std::string_view name, std::string_view replacement);

/// A family of numbered names: "tex0", "tex1" ..., or with brackets "gl_TexCoord[0]" ...
struct IndexedName {
    std::string_view base;
    bool bracketed = false;
};

struct IndexedNameMatch {
    std::size_t position = 0;
    std::size_t length = 0;
    int index = 0;
};

/// The first member of the family from `from` on that is a whole token.
std::optional<IndexedNameMatch> FindIndexedShaderName(std::string_view text, IndexedName name, std::size_t from = 0);
/// Members for whose index `rename` answers nothing stay as they are.
void ReplaceIndexedShaderNames(std::string& text, IndexedName name,
                               const std::function<std::optional<std::string>(int index)>& rename);

/// A line comment takes its line end along, and one that is never closed takes the rest. Two line ends are appended.
std::string StripShaderComments(std::string_view text);

/// The code of a shader is the inside of its entry function, but it may close that function and go on.
struct SplitCode {
    std::string body;
    std::string rest;  ///< From the brace that closes the function; usually empty.
};
SplitCode SplitAtClosingBrace(std::string_view text);

}  // namespace Zuverida

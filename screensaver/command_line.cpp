#include "screensaver/command_line.h"

#include <algorithm>
#include <charconv>

namespace Zuverida {
namespace {

std::string Lowered(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::uint64_t> ParseWindow(const std::string& text)
{
    std::uint64_t window = 0;
    const int base = text.starts_with("0x") ? 16 : 10;
    const char* begin = text.data() + (base == 16 ? 2 : 0);
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), window, base);
    if (error != std::errc() || end != text.data() + text.size() || begin == end || window == 0)
        return std::nullopt;
    return window;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return CommandLine();
    const std::string option = Lowered(arguments[0]);
    if (option.size() < 2 || (option[0] != '/' && option[0] != '-'))
        return std::nullopt;
    const std::string name = option.substr(1, 1);
    const std::string attached = option.size() > 2 && option[2] == ':' ? option.substr(3) : std::string();
    if (option.size() > 2 && option[2] != ':')
        return std::nullopt;

    if (name == "s" && arguments.size() == 1)
        return CommandLine();
    if (name == "c" && arguments.size() == 1)
        return CommandLine{Action::About};
    if (name == "p") {
        const bool inline_ = option.size() > 2;
        if (arguments.size() != (inline_ ? 1u : 2u))
            return std::nullopt;
        const std::optional<std::uint64_t> window = ParseWindow(inline_ ? attached : Lowered(arguments[1]));
        if (!window)
            return std::nullopt;
        return CommandLine{Action::Preview, *window};
    }
    return std::nullopt;
}

bool IsScreensaverName(const std::string& path)
{
    return Lowered(path).ends_with(".scr");
}

}  // namespace Zuverida

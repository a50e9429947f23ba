#include <algorithm>
#include <vector>

#include "app/MCP/MCPHost.h"
#include "platform/json/Json.h"
#include "platform/text/Breaks.h"

namespace tarvi {

namespace {

constexpr std::size_t longestText = 40;
// Far beyond any real tag: only keeps a brief, which every log entry holds, small.
constexpr std::size_t longestVideo = 1'000;

// The text cut to its first `most` characters and "…" when it has more (sooner inside a
// character no real text holds, so that the brief stays small enough to lay out).
std::string shortened(const std::string& text, std::size_t most) {
    const auto shown = Breaks::shapedPrefix(text, most);
    if (shown.size() == text.size()) return text;
    return std::string(shown) + "…";
}

std::string piece(const std::string& name, const json::Value& value) {
    if (value.is_array()) return std::to_string(value.size()) + " " + name;
    if (value.is_object()) return name;
    const std::string text = value.is_string() ? value.get<std::string>() : json::dump(value, json::Style::compact);
    if (name == "video") return shortened(text, longestVideo);
    return name + " " + shortened(text, longestText);
}

}  // namespace

std::string MCPHost::brief(const json::Value& arguments) {
    if (!arguments.is_object()) return {};
    std::vector<std::string> names;
    for (const auto& [name, value] : arguments.items()) names.push_back(name);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return (a == "video" ? std::string() : a) < (b == "video" ? std::string() : b);
    });
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += piece(names[i], arguments.at(names[i]));
    }
    return out;
}

}  // namespace tarvi

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Format/RawValue.h"

class QKeyEvent;

namespace tarvi {

// The editor's single-key commands. The declaration order is that of menus, of the key settings
// and of the tie-break when two commands share a key.
enum class Command {
    play,
    backward,
    stop,
    forward,
    markStart,
    markEnd,
    markClip,
    addToEnd,
    insert,
    select,
    trim,
    blade,
    hand,
    skimming,
    snapping,
    remove,
    favourite,
    clearRating,
    cutSplit,
    cutContent,
    cutFace,
    punch,
    clipMark,
    bookmark,
};

template <>
struct RawValues<Command> {
    static constexpr std::array table{
        std::pair{Command::play, std::string_view("play")},
        std::pair{Command::backward, std::string_view("backward")},
        std::pair{Command::stop, std::string_view("stop")},
        std::pair{Command::forward, std::string_view("forward")},
        std::pair{Command::markStart, std::string_view("markStart")},
        std::pair{Command::markEnd, std::string_view("markEnd")},
        std::pair{Command::markClip, std::string_view("markClip")},
        std::pair{Command::addToEnd, std::string_view("addToEnd")},
        std::pair{Command::insert, std::string_view("insert")},
        std::pair{Command::select, std::string_view("select")},
        std::pair{Command::trim, std::string_view("trim")},
        std::pair{Command::blade, std::string_view("blade")},
        std::pair{Command::hand, std::string_view("hand")},
        std::pair{Command::skimming, std::string_view("skimming")},
        std::pair{Command::snapping, std::string_view("snapping")},
        std::pair{Command::remove, std::string_view("remove")},
        std::pair{Command::favourite, std::string_view("favourite")},
        std::pair{Command::clearRating, std::string_view("clearRating")},
        std::pair{Command::cutSplit, std::string_view("cutSplit")},
        std::pair{Command::cutContent, std::string_view("cutContent")},
        std::pair{Command::cutFace, std::string_view("cutFace")},
        std::pair{Command::punch, std::string_view("punch")},
        std::pair{Command::clipMark, std::string_view("clipMark")},
        std::pair{Command::bookmark, std::string_view("bookmark")},
    };
};

// What menus, tooltips and the key settings show of a command.
namespace Commands {

// "Play or Pause", "Mark Start", …
std::string_view title(Command command);

// The key name a command answers to until the user binds another.
std::string_view standard(Command command);

// The name of a pressed key, told without modifiers: "space", "delete", or the key's own
// character lower-cased ("a" for Shift+A; "!" for Shift+1 on layouts that give it). Return,
// Enter, Tab, Escape, the arrows, function keys and anything that is not one visible character
// have no name.
std::optional<std::string> name(const QKeyEvent& event);
std::optional<std::string> name(int qtKey);

}  // namespace Commands

}  // namespace tarvi

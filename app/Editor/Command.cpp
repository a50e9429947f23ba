#include "app/Editor/Command.h"

#include <QKeyEvent>
#include <QString>
#include <QTextBoundaryFinder>

namespace tarvi::Commands {

namespace {

struct Words {
    std::string_view title;
    std::string_view standard;
};

// In declaration order.
constexpr std::array<Words, RawValues<Command>::table.size()> words{{
    {"Play or Pause", "space"},
    {"Play Backward, Faster Each Press", "j"},
    {"Stop", "k"},
    {"Play Forward, Faster Each Press", "l"},
    {"Mark Start", "i"},
    {"Mark End", "o"},
    {"Mark the Whole Clip", "x"},
    {"Add to End", "e"},
    {"Insert at Playhead", "w"},
    {"Select Tool", "a"},
    {"Trim Tool", "t"},
    {"Blade Tool", "b"},
    {"Hand Tool", "h"},
    {"Skimming", "s"},
    {"Snapping", "n"},
    {"Remove Cut, or Reject Clip", "delete"},
    {"Favourite", "f"},
    {"Clear Rating", "u"},
    {"Cut to Split", "1"},
    {"Cut to Content", "2"},
    {"Cut to Face", "3"},
    {"Punch In or Out", "z"},
    {"Add Clip Mark", "m"},
    {"Add Bookmark", "p"},
}};

const Words& wordsOf(Command command) { return words[static_cast<std::size_t>(command)]; }

bool isOneGrapheme(const QString& text) {
    if (text.isEmpty()) return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    return finder.toNextBoundary() == text.size();
}

}  // namespace

std::string_view title(Command command) { return wordsOf(command).title; }

std::string_view standard(Command command) { return wordsOf(command).standard; }

std::optional<std::string> name(const QKeyEvent& event) { return name(event.key()); }

std::optional<std::string> name(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Space: return "space";
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return "delete";
    default: break;
    }
    // Keys without a character of their own (Return, Tab, Escape, arrows, function keys…) lie at
    // 0x01000000 and above; a character key's value is its character, upper-cased for letters.
    // The event's own text is not used: with Ctrl held it is a control character.
    if (qtKey <= 0 || qtKey >= 0x01000000) return std::nullopt;
    const char32_t character = static_cast<char32_t>(qtKey);
    const QString text = QString::fromUcs4(&character, 1).toLower();
    if (!isOneGrapheme(text)) return std::nullopt;
    for (const char32_t point : text.toUcs4())
        if (point < 0x21 || point > 0xF6FF) return std::nullopt;
    return text.toStdString();
}

}  // namespace tarvi::Commands

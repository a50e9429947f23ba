#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace tarvi::ShapedText {

// Laying out a text costs time in proportion to its length, and a project may hold a text of
// megabytes that is one character long (a letter under a million combining marks): views lay out
// only its start. No line of the window has room for this many characters, so for every real
// text what shows is the same as for the whole.
inline constexpr std::size_t shownCharacters = 1'000;
// For a text shown whole, wrapped over as many lines as it takes: as long as the longest text an
// assistant may write.
inline constexpr std::size_t wrappedCharacters = 10'000;

// The text's first `most` characters, or less where a character no real text holds is cut short
// (Breaks::shapedPrefix), with "…" after them when the text goes on. Costs the same for a text of
// any length. For showing only: an editable field keeps the whole text.
QString prefix(std::string_view text, std::size_t most = shownCharacters);
QString prefix(const QString& text, std::size_t most = shownCharacters);

// What an editable field shows of a stored text: the text itself, or its prefix when the text is
// too long to lay out. That prefix must never be saved in place of the text.
class Editable {
public:
    explicit Editable(std::string_view stored);
    const QString& shown() const { return shown_; }
    // Whether the field's text is a cut prefix left as it was shown: saving it would lose the
    // stored text, which it stands for unchanged.
    bool untouchedCut(const QString& now) const { return cut_ && now == shown_; }

private:
    QString shown_;
    bool cut_ = false;
};

}  // namespace tarvi::ShapedText

#include "app/Window/Controls/ShapedText.h"

#include <limits>
#include <utility>

#include "platform/text/Breaks.h"

namespace tarvi::ShapedText {

namespace {

// The most UTF-16 units the prefix of `most` characters can reach into: a unit takes at least
// one byte of UTF-8, and a character at most Breaks::longestCharacter bytes before it is cut.
qsizetype reach(std::size_t most) {
    constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<qsizetype>::max());
    return static_cast<qsizetype>(most < largest / Breaks::longestCharacter - 1 ? most * Breaks::longestCharacter + 1
                                                                               : largest);
}

// The prefix with "…" after it when the text goes on, and whether it does.
std::pair<QString, bool> cut(std::string_view text, std::size_t most) {
    const std::string_view shown = Breaks::shapedPrefix(text, most);
    QString out = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    const bool goesOn = shown.size() < text.size();
    if (goesOn) out += u'…';
    return {std::move(out), goesOn};
}

}  // namespace

QString prefix(std::string_view text, std::size_t most) { return cut(text, most).first; }

QString prefix(const QString& text, std::size_t most) {
    const QString window = text.left(reach(most));
    // Quick for the texts of every day: no more units than characters allowed.
    if (static_cast<std::size_t>(window.size()) <= most) return window;
    const QByteArray bytes = window.toUtf8();
    auto [out, goesOn] = cut(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), most);
    // The window itself stops short of a longer text only where the prefix has been cut already.
    if (!goesOn && window.size() < text.size()) out += u'…';
    return out;
}

Editable::Editable(std::string_view stored) {
    std::tie(shown_, cut_) = cut(stored, shownCharacters);
}

}  // namespace tarvi::ShapedText

/*
 * Turns commands and outside text into menu titles. A command's title comes from a table indexed
 * by its enum value. Outside text has each "&" doubled by literally, which numbered also uses, so
 * there only the added digit is a mnemonic.
 */
#include "app/App/MenuTitles.h"

#include <array>
#include <utility>

namespace tarvi::MenuTitles {

namespace {

// In declaration order; the letters are unique within the menu each command stands in (Edit,
// Mark, Shot, View), beside that menu's other items.
constexpr std::array<std::pair<Command, std::string_view>, RawValues<Command>::table.size()> marked{{
    {Command::play, "&Play or Pause"},
    {Command::backward, "Play &Backward, Faster Each Press"},
    {Command::stop, "S&top"},
    {Command::forward, "Play &Forward, Faster Each Press"},
    {Command::markStart, "Mark &Start"},
    {Command::markEnd, "Mark &End"},
    {Command::markClip, "Mark the &Whole Clip"},
    {Command::addToEnd, "&Add to End"},
    {Command::insert, "&Insert at Playhead"},
    {Command::select, "Se&lect Tool"},
    {Command::trim, "Tr&im Tool"},
    {Command::blade, "&Blade Tool"},
    {Command::hand, "&Hand Tool"},
    {Command::skimming, "S&kimming"},
    {Command::snapping, "S&napping"},
    {Command::remove, "R&emove Cut, or Reject Clip"},
    {Command::favourite, "Fa&vourite"},
    {Command::clearRating, "C&lear Rating"},
    {Command::cutSplit, "Cut to &Split"},
    {Command::cutContent, "Cut to C&ontent"},
    {Command::cutFace, "Cut to &Face"},
    {Command::punch, "&Punch In or Out"},
    {Command::clipMark, "Add &Clip Mark"},
    {Command::bookmark, "Add &Bookmark"},
}};

}  // namespace

QString command(Command command) {
    // The index alone picks the row and the pair's first element is not compared, so a row out of
    // declaration order would silently give one command another's title.
    const std::string_view title = marked[static_cast<std::size_t>(command)].second;
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

QString literally(const QString& text) {
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

QString numbered(int position, const QString& text) {
    if (position < 1 || position > 9) return literally(text);
    // 3 with "Q&A" gives "&3 Q&&A", while 10 has already returned "Q&&A". The text is joined after
    // arg(), so a "%1" inside a name is not replaced.
    return QStringLiteral("&%1 ").arg(position) + literally(text);
}

}  // namespace tarvi::MenuTitles

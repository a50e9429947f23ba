/*
 * Writes a sound as text for a drag and reads it back, refusing text without a known prefix or an
 * absolute path.
 */
#include "app/Window/Library/DraggedSound.h"

namespace tarvi {

QString DraggedSound::text() const {
    return (music ? QStringLiteral("music:") : QStringLiteral("sound:")) + QString::fromStdString(folder) + "|" +
           QString::fromStdString(file.string());
}

std::optional<DraggedSound> DraggedSound::read(const QString& text) {
    const bool music = text.startsWith(QStringLiteral("music:"));
    if (!music && !text.startsWith(QStringLiteral("sound:"))) return std::nullopt;
    // Both prefixes are six characters long.
    const QString rest = text.mid(6);
    const qsizetype bar = rest.indexOf(QStringLiteral("|/"));
    if (bar < 0) return std::nullopt;
    // The slash stays with the path: "sound:Rain|/a/b.wav" gives "Rain" and "/a/b.wav".
    return DraggedSound{music, rest.left(bar).toStdString(), Path(rest.mid(bar + 1).toStdString())};
}

}  // namespace tarvi

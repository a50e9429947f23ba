#pragma once

#include <optional>

#include <QString>

#include "platform/system/Clock.h"

namespace tarvi {

class Editor;

// Clears the window's toast once it has been read: 18 characters a second (characters as the eye
// counts them, not bytes or code units), at least 2.2 s. A newer text replaces the older and runs
// its own full time; the same text set again keeps its time running; a toast cleared by someone
// else stays cleared. Main thread only.
class ToastTimer {
public:
    static constexpr double charactersPerSecond = 18;
    static constexpr double shortest = 2.2;

    ToastTimer(Editor& editor, Clock& clock);

    // How long a text shows.
    static double seconds(const QString& text);
    // The text's grapheme clusters.
    static qsizetype characters(const QString& text);

    // The editor's toast changed: a new text starts its own time.
    void follow();
    // The toast leaves the screen: a text still showing is cleared at once.
    void stop();

private:
    void end();

    Editor& editor_;
    Clock& clock_;
    // The text being timed.
    std::optional<QString> timing_;
    Clock::Timer timer_;
};

}  // namespace tarvi

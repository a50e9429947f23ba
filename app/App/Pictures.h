#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QSize>
#include <QString>

#include "platform/system/Clock.h"
#include "platform/system/Files.h"

namespace tarvi {
class Editor;
}

// The screenshot mode: puts the project windows into a prepared state, waits for them to settle,
// writes one PNG of each visible window's client area into a folder and prints each file's path.
namespace tarvi::Pictures {

// The content size asked for with "--size <W>x<H>": the value split at each lower-case "x", the
// pieces that are decimal numbers kept, and exactly two of them; else nothing.
std::optional<QSize> size(const std::vector<std::string>& arguments);

// Puts an editor into a named state ("picture", "sound", "source", "captions", "playbooks",
// "framing", "clip", "transcript", "shot", "overlay"); any other name changes nothing.
void show(const std::string& state, Editor& editor);

// Picture file names within one run: the window's title ("Window <n>" when empty, n its position
// from 1), with " 2", " 3"… added to a title already used.
class Names {
public:
    QString next(const QString& title, int position);

private:
    std::map<QString, int> used_;
};

// The whole mode, after the launch opened its projects; the process status to end with (1 after
// printing an "error:" line).
QCoro::Task<int> take(Path folder, std::vector<std::string> arguments, Clock& clock, std::ostream& out);

}  // namespace tarvi::Pictures

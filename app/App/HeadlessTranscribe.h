#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvi::HeadlessTranscribe {

// --transcribe <project> all|<tag>,<tag>,...: transcribes the chosen clips (all of them, or those
// whose tag is one of the comma-separated ones, compared exactly) with whisper on this computer,
// in clip-number order, skipping clips of missing footage. After each clip the package is written,
// the run appended to the activity log and a report printed: "C07: 12 lines in 8.4 s" and the
// first three lines indented by four spaces. The first failure ends the mode, thrown for
// Headless::finish to report; the clips done before it stay written.
void transcribe(const std::vector<std::string>& arguments, std::size_t option);

}  // namespace tarvi::HeadlessTranscribe

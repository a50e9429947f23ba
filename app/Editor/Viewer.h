#pragma once

namespace tarvi {

// The viewer that takes the transport keys.
enum class Viewer { source, video };

// What the inspector follows: the clips picked in the browser, or the timeline pick.
enum class Inspecting { browser, timeline };

}  // namespace tarvi

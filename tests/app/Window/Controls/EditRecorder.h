#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Window/Controls/Binding.h"
#include "platform/text/NumberText.h"

namespace tarvi {

// A value a control is bound to, and what the using view hears, in order: "begin", each value
// written (as its shortest text), "end".
struct EditRecorder {
    double value = 0;
    std::vector<std::string> heard;

    Binding<double> binding() {
        return {[this] { return value; }, [this](const double& written) {
                    value = written;
                    heard.push_back(NumberText::shortest(written));
                }};
    }
    std::function<void(bool)> editing() {
        return [this](bool begins) { heard.push_back(begins ? "begin" : "end"); };
    }
};

// The heard list for one edit writing `values`.
inline std::vector<std::string> oneEdit(std::initializer_list<double> values) {
    std::vector<std::string> heard{"begin"};
    for (double value : values) heard.push_back(NumberText::shortest(value));
    heard.push_back("end");
    return heard;
}

}  // namespace tarvi

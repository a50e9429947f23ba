#pragma once

#include <functional>
#include <utility>

namespace tarvi {

// A two-way link to a value that a view owns: a control reads it through `get` whenever it draws
// and writes it through `set`. The using view decides what a write means.
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding over a variable that outlives the control.
    static Binding to(T& variable) {
        return {[&variable] { return variable; }, [&variable](const T& value) { variable = value; }};
    }
};

}  // namespace tarvi

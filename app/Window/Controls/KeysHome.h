#pragma once

class QWidget;

namespace tarvi {

// A window that names where its keys belong when no control of its own holds them: where its
// single-key commands act, rather than the first stop of its Tab order, which the toolkit picks
// and which may be a button that takes Space for itself.
class KeysHome {
public:
    // The control to give the keys to; null when the window names none now.
    virtual QWidget* keysHome() const = 0;

protected:
    ~KeysHome() = default;
};

}  // namespace tarvi

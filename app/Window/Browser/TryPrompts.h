#pragma once

#include <cstdint>
#include <functional>

#include <QWidget>

#include "core/AI/PromptIdeas.h"

class QVBoxLayout;

namespace tarvi {

class Editor;

// "Try These Prompts with Your MCP": up to three ready-made requests for a connected assistant,
// filled with what is picked or drawn from the project by a seeded generator, so the same seed
// and the same material give the same suggestions. A suggestion goes into the request above or
// is copied; "Three others" moves on to the next seed. Main thread only.
class TryPrompts : public QWidget {
    Q_OBJECT

public:
    static constexpr int count = 3;

    // `use` takes a suggestion's text into the request; `seed` is where the suggestions start.
    TryPrompts(Editor& editor, std::function<void(const std::string&)> use, std::uint64_t seed,
               QWidget* parent = nullptr);
    // Starts from eight bytes of the system's random source.
    TryPrompts(Editor& editor, std::function<void(const std::string&)> use, QWidget* parent = nullptr);

    // What the suggestions are filled from now.
    static PromptIdeas::Slots fill(const Editor& editor);

    std::uint64_t seed() const { return seed_; }
    const std::vector<std::string>& suggestions() const { return shown_; }
    // Draws the suggestions of the next seed.
    void threeOthers();
    // Works the suggestions out again from the seed and the editor.
    void refresh();

    // The buttons of a suggestion's row: its text, and its copy button.
    QWidget* textButton(std::size_t row) const;
    QWidget* copyButton(std::size_t row) const;

private:
    Editor& editor_;
    std::function<void(const std::string&)> use_;
    std::uint64_t seed_;
    std::vector<std::string> shown_;
    QVBoxLayout* rows_;
    std::vector<QWidget*> texts_;
    std::vector<QWidget*> copies_;
};

}  // namespace tarvi

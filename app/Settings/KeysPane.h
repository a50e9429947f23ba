#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/Editor/Command.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace tarvi {

class Keys;
class Preferences;

// The settings' Keys tab: every keyboard command with its key. Clicking a key waits for the next
// key pressed in any window of the application and gives it to that command; a command that had
// the key takes the other's old one, and the pane says so. While it waits, SettingsWindow's
// recording flag is up and every key press (and the shortcut it would fire) is taken here.
// Main thread only.
class KeysPane : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{520, 560};

    KeysPane(Keys& keys, Preferences& preferences, std::function<void()> beep, QWidget* parent = nullptr);
    ~KeysPane() override;

    // The command whose new key is awaited.
    std::optional<Command> waiting() const { return waiting_; }

protected:
    // Leaving the screen (another tab, the window closed) ends the waiting.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record(Command command);
    void stop();
    void pressed(const QKeyEvent& event);
    void useStandardKeys();
    void refresh();

    Keys& keys_;
    Preferences& preferences_;
    std::function<void()> beep_;
    std::optional<Command> waiting_;
    bool monitoring_ = false;
    std::vector<std::pair<Command, QPushButton*>> buttons_;
    QLabel* said_ = nullptr;
};

}  // namespace tarvi

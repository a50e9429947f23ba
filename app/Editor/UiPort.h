#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "platform/system/Files.h"

namespace tarvi {

// The one way the editor and its commands reach the person at the window: the project window
// implements it, tests fake it and read what was asked. Main thread only. The questions are
// coroutines: the window shows its sheet and the caller resumes with the answer.
class UiPort {
public:
    // A question's title is what it asks ("Describe C01?"), in bold as the alert's text; its
    // message explains, under it.
    struct Confirmation {
        QString title;
        QString message;
        QString action;  // the button that agrees, such as "Delete"
    };
    // Its title and message stand as a confirmation's do, above the field.
    struct TextRequest {
        QString title;
        QString message;
        QString initial;
        // Shown in the empty field.
        QString placeholder;
        // The button that takes the text, such as "Rename"; the other one cancels.
        QString action;
    };
    // The modifier keys held down: Control stands for Command, Alt for Option.
    struct Modifiers {
        bool command = false;
        bool option = false;
        bool shift = false;

        bool operator==(const Modifiers&) const = default;
    };
    struct OpenRequest {
        QString title;
        QStringList extensions;  // empty: any file
        bool folders = false;
        bool many = false;
        // Where the panel opens; absent: where it opens by itself.
        std::optional<Path> folder;
    };
    struct SaveRequest {
        QString title;
        QString name;  // the suggested file name
        QStringList extensions;
        // Where the panel opens; absent: where it opens by itself.
        std::optional<Path> folder;
    };

    virtual ~UiPort() = default;

    // A short message shown for a moment, for messages without an editor to carry them.
    virtual void toast(const QString& text) = 0;
    // The system's alert sound.
    virtual void beep() = 0;
    // Whether the person agreed.
    virtual QCoro::Task<bool> confirm(Confirmation request) = 0;
    // The text entered, or nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> askText(TextRequest request) = 0;
    // The files chosen; empty when cancelled.
    virtual QCoro::Task<std::vector<Path>> openPanel(OpenRequest request) = 0;
    // Where to save, or nothing when cancelled.
    virtual QCoro::Task<std::optional<Path>> savePanel(SaveRequest request) = 0;
    // The settings window; `pane` names the tab the request is about.
    virtual void showSettings(const QString& pane) = 0;
    // Replaces what the clipboard holds with the plain text.
    virtual void copyToClipboard(const QString& text) = 0;
    // Shows the file or folder selected in the desktop's file manager.
    virtual void reveal(const Path& item) = 0;
    // The modifier keys held at this moment.
    virtual Modifiers modifiers() const = 0;
    // Draws the person's eye to the window (a question from the assistant waits).
    virtual void requestAttention() = 0;
};

}  // namespace tarvi

#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tarvi {

// Awaits the answer of a dialog that has been made but not yet opened: opens it, and when it
// finishes reads the answer from it at once, while it still stands, then deletes it. The awaiting
// coroutine goes on at the next turn of the event loop, never inside the dialog's own signal. The
// dialog opens with the keys and, once answered, hands them back to the window it stood over (a
// sheet, say): window managers differ in where they put them, and without one they would stay
// nowhere. A dialog that goes away unanswered (its window closed under it) ends the wait with no
// answer, so no command waits forever.
//
// A dialog that deletes itself on close cannot be awaited through its `finished` signal: the
// coroutine resumes through a queued call, and the dialog's deferred delete runs before it and
// takes the answer with it. Main thread only.
template <typename Answer>
class DialogAnswer {
public:
    // Reads the answer from the finished dialog, given its result code.
    using Read = std::function<Answer(int result)>;

    DialogAnswer(QDialog& dialog, Read read) : wait_(std::make_shared<Wait>(&dialog, std::move(read))) {}

    bool await_ready() const noexcept { return wait_->dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting) {
        // The connections hold the shared state, not this awaiter, which the coroutine machinery
        // may copy.
        Wait& wait = *wait_;
        wait.finished = QObject::connect(wait.dialog, &QDialog::finished, wait.dialog,
                                         [held = wait_, waiting](int result) {
                                             held->answer = held->read(result);
                                             leave(*held->dialog);
                                             held->dialog->deleteLater();
                                             held->resumeLater(waiting);
                                         });
        wait.destroyed = QObject::connect(wait.dialog, &QObject::destroyed,
                                          [held = wait_, waiting] { held->resumeLater(waiting); });
        wait.dialog->open();
        wait.dialog->activateWindow();
    }

    std::optional<Answer> await_resume() { return std::move(wait_->answer); }

private:
    // Hands the keys back from the answered dialog to the window it stood over, once the toolkit
    // has settled which windows the dialog blocked. A completion list that its name field was
    // about to show would come up after the dialog, take those keys and swallow the next one: its
    // completers let go of the field first.
    static void leave(QDialog& dialog) {
        for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
            completer->setWidget(nullptr);
            completer->popup()->hide();
        }
        QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        if (!over) return;
        QMetaObject::invokeMethod(
            over, [shown = QPointer(over)] {
                if (shown && shown->isVisible()) shown->activateWindow();
            },
            Qt::QueuedConnection);
    }

    struct Wait {
        Wait(QDialog* shown, Read reader) : dialog(shown), read(std::move(reader)) {}

        void resumeLater(std::coroutine_handle<> waiting) {
            QObject::disconnect(finished);
            QObject::disconnect(destroyed);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        }

        QPointer<QDialog> dialog;
        Read read;
        std::optional<Answer> answer;
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
    };

    std::shared_ptr<Wait> wait_;
};

}  // namespace tarvi

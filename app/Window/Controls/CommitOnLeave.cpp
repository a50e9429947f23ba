#include "app/Window/Controls/CommitOnLeave.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace tarvi {
namespace {

// Lives as the field's child and watches its focus.
class CommitOnLeave : public QObject {
public:
    CommitOnLeave(QLineEdit& field, std::function<void()> commit) : QObject(&field), commit_(std::move(commit)) {
        field.installEventFilter(this);
        connect(&field, &QLineEdit::returnPressed, this, [this] { commit_(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && hasBeenLeft(*watched, static_cast<QFocusEvent&>(*event))) commit_();
        return QObject::eventFilter(watched, event);
    }

private:
    // A popup of the field's own (its context menu) takes the focus only for a moment. A field
    // that loses the focus because it is being destroyed (its line-edit part is already gone, so
    // it is no QLineEdit any more) has no text left to commit, and its view may be going too.
    static bool hasBeenLeft(QObject& field, const QFocusEvent& event) {
        return event.reason() != Qt::PopupFocusReason && qobject_cast<QLineEdit*>(&field) != nullptr;
    }

    std::function<void()> commit_;
};

}  // namespace

void committing(QLineEdit& field, std::function<void()> commit) {
    if (!commit) return;
    new CommitOnLeave(field, std::move(commit));  // owned by the field
}

}  // namespace tarvi

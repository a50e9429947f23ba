#include "app/Window/CommitOnLeave.h"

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
        // A popup of the field's own (its context menu) takes the focus only for a moment: the
        // user has not left the field.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commit_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> commit_;
};

}  // namespace

void committing(QLineEdit& field, std::function<void()> commit) {
    if (!commit) return;
    new CommitOnLeave(field, std::move(commit));  // owned by the field
}

}  // namespace tarvi

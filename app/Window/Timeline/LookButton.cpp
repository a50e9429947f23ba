/*
 * Opens and closes the look form's popup under a button. A press on the button and the hiding of
 * the popup both go through setOpen(), which keeps `open_`, the button's state and the popup in
 * step.
 */
#include "app/Window/Timeline/LookButton.h"

#include <functional>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/Window/Controls/IconButton.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineLookForm.h"

namespace tarvi {

// A popup window that tells when it closes, however it was closed.
class LookButton::Popup : public QWidget {
public:
    Popup(Preferences& preferences, QWidget* parent, std::function<void()> closed)
        : QWidget(parent, Qt::Popup), closed_(std::move(closed)) {
        // A click outside only closes the popup; a click on the button thus never reopens it.
        setAttribute(Qt::WA_NoMouseReplay);
        setAutoFillBackground(true);
        // palette() gives a copy, so the changed colour takes hold only through setPalette().
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Theme::pane());
        setPalette(colours);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(new TimelineLookForm(preferences));
    }

protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        closed_();
    }

private:
    std::function<void()> closed_;
};

LookButton::LookButton(Preferences& preferences, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LookButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new IconButton(QStringLiteral("slider.horizontal.3"), false, QStringLiteral("How the timeline looks"),
                             [this] { setOpen(!open_); });
    layout->addWidget(button_);
    popup_ = new Popup(preferences, this, [this] { setOpen(false); });
}

LookButton::~LookButton() = default;

QWidget& LookButton::popup() { return *popup_; }

void LookButton::setOpen(bool open) {
    if (open == open_) return;
    // Set before hide(), whose hideEvent calls setOpen(false) again: that second call finds the
    // state unchanged and ends at the check above.
    open_ = open;
    button_->setOn(open_);
    if (!open_) {
        popup_->hide();
        return;
    }
    // Sized before it is placed, since the centring needs its final width: a popup 200 points wide
    // under a button centred at x = 500 starts at 400.
    popup_->adjustSize();
    // Under the button, centred on it.
    const QPoint below = button_->mapToGlobal(QPoint(button_->width() / 2, button_->height()));
    popup_->move(below.x() - popup_->width() / 2, below.y() + 4);
    popup_->show();
}

}  // namespace tarvi

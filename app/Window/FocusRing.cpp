#include "app/Window/FocusRing.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "app/Window/Controls/ModifierKey.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

// The ring's width and the rounding of its corners, in pixels.
constexpr double kRingWidth = 2;
constexpr double kRingRadius = 3;

// The ring itself: a child of the ringed control's window, laid over the control and above every
// other child, letting every click through to what lies under it.
class RingLayer : public QWidget {
public:
    explicit RingLayer(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::focus(), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const double inset = kRingWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRingRadius, kRingRadius);
    }
};

// A window a person opens and works in: not a menu, a tooltip or a list dropped down, which come
// and go over a window that keeps the keys.
bool isWorkedIn(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
}

FocusRing::~FocusRing() {
    qApp->removeEventFilter(this);
    delete layer_.data();
}

QWidget& FocusRing::ringed(QWidget& focused) {
    QWidget* control = &focused;
    for (QWidget* parent = control->parentWidget(); parent && !control->isWindow() && parent->focusProxy() == control;
         parent = control->parentWidget())
        control = parent;
    return *control;
}

QRect FocusRing::frameOf(const QWidget& control) {
    const QWidget* window = control.window();
    QRect frame(control.mapTo(window, QPoint(0, 0)), control.size());
    for (const QWidget* up = control.parentWidget(); up && up != window; up = up->parentWidget())
        frame &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return frame;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // A key that fires a shortcut (Ctrl+E opening a sheet) never arrives as a press: only the
    // question whether a control wants it first does.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (!keysLead_ && !isModifierKey(static_cast<const QKeyEvent&>(*event).key())) {
            keysLead_ = true;
            place();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (keysLead_) {
            keysLead_ = false;
            place();
        }
        break;
    case QEvent::Show:
        // A window opening shows where its keys are before anyone presses one. The window system
        // mapping a window again (restored from minimised) is no opening: its show is spontaneous.
        if (const auto* opened = qobject_cast<QWidget*>(watched);
            opened && !event->spontaneous() && !keysLead_ && isWorkedIn(*opened)) {
            keysLead_ = true;
            place();
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        if (std::ranges::find(watched_, watched, &QPointer<QWidget>::data) != watched_.end()) place();
        break;
    default: break;
    }
    return false;
}

void FocusRing::follow() {
    QWidget* focused = QApplication::focusWidget();
    QWidget* control = focused ? &ringed(*focused) : nullptr;
    if (control != control_) {
        watched_.clear();
        for (QWidget* each = control; each; each = each->isWindow() ? nullptr : each->parentWidget())
            watched_.emplace_back(each);
        control_ = control;
    }
    place();
}

void FocusRing::place() {
    const bool shows = keysLead_ && control_ && !control_->isWindow() && control_->isVisible();
    const QRect frame = shows ? frameOf(*control_) : QRect();
    if (frame.isEmpty()) {
        if (layer_) layer_->hide();
        return;
    }
    QWidget* window = control_->window();
    if (!layer_)
        layer_ = new RingLayer(window);
    else if (layer_->parentWidget() != window)
        layer_->setParent(window);
    layer_->setGeometry(frame);
    layer_->raise();
    layer_->show();
    layer_->update();
}

}  // namespace tarvi

/*
 * Gives each keyboard command a button that shows its key and lets the user replace it. A click
 * runs record(), which puts an event filter on the whole application; eventFilter() then hands key
 * presses to pressed(), which binds the key in Keys and ends the waiting through stop(). The
 * buttons get their text in refresh() alone, from waiting_ and the current bindings, so it has to
 * run after either changes. The waiting command, the filter and SettingsWindow's flag are set
 * together in record() and cleared together in stop().
 */
#include "app/Settings/KeysPane.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Keys.h"
#include "app/Editor/Preferences.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/SettingsWindow.h"
#include "app/Window/Controls/ModifierKey.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int keyWidth = 90;

}  // namespace

KeysPane::KeysPane(Keys& keys, Preferences& preferences, std::function<void()> beep, QWidget* parent)
    : QWidget(parent), keys_(keys), preferences_(preferences), beep_(std::move(beep)) {
    setFixedSize(size);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* form = new SettingsForm;
    FormSection* section = form->addSection();
    for (const Command command : allCases<Command>()) {
        auto* button = new QPushButton;
        button->setMinimumWidth(keyWidth);
        // Return starts the waiting as Space and a click do.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, command] { record(command); });
        section->addRow(SettingsForm::shown(Commands::title(command)), button);
        buttons_.emplace_back(command, button);
    }
    column->addWidget(form, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 0, 20, 14);
    said_ = SettingsForm::label({}, SettingsForm::callout(), Theme::secondary());
    said_->setTextFormat(Qt::PlainText);
    said_->setWordWrap(true);
    bar->addWidget(said_, 1, Qt::AlignVCenter);
    auto* standard = new QPushButton(QStringLiteral("Use Standard Keys"));
    standard->setAutoDefault(true);
    connect(standard, &QPushButton::clicked, this, &KeysPane::useStandardKeys);
    bar->addWidget(standard, 0, Qt::AlignVCenter);
    column->addLayout(bar);

    connect(&keys_, &Keys::bindingsChanged, this, &KeysPane::refresh);
    refresh();
}

// The filter must be off the application and the recording flag down before the pane goes. The
// buttons are still alive here, since QWidget's own destructor deletes them later, so the
// refresh() inside stop() is harmless.
KeysPane::~KeysPane() { stop(); }

void KeysPane::hideEvent(QHideEvent* event) {
    stop();
    QWidget::hideEvent(event);
}

bool KeysPane::eventFilter(QObject* watched, QEvent* event) {
    if (!waiting_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claiming the key for "the focused widget" keeps it from firing a menu item's shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
        event->accept();
        pressed(static_cast<const QKeyEvent&>(*event));
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

// Starting with stop() lets a click on a second command take over from the first, whose button
// gets its key back.
void KeysPane::record(Command command) {
    stop();
    waiting_ = command;
    SettingsWindow::setRecording(true);
    qApp->installEventFilter(this);
    monitoring_ = true;
    refresh();
}

void KeysPane::stop() {
    if (monitoring_) qApp->removeEventFilter(this);
    monitoring_ = false;
    const bool wasWaiting = waiting_.has_value();
    waiting_.reset();
    SettingsWindow::setRecording(false);
    if (wasWaiting) refresh();
}

void KeysPane::pressed(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        stop();
        return;
    }
    // Ctrl, Shift and the like arrive as key presses of their own before the key they modify, so
    // for a combination the waiting has to outlast them.
    if (isModifierKey(event.key())) return;
    const std::optional<std::string> name = Commands::name(event);
    if (!name) {
        // A key without a name cannot be bound; the command goes on waiting for another.
        if (beep_) beep_();
        return;
    }
    // The displaced command's key is asked for after bind(), so the message names the one it has
    // now. If A had J, B had K and A is given K, the text reads "K was B; that now has J."
    const std::optional<Command> displaced = keys_.bind(*waiting_, *name);
    said_->setText(displaced ? Keys::label(*name) + QStringLiteral(" was ") + SettingsForm::shown(Commands::title(*displaced)) +
                                   QStringLiteral("; that now has ") + Keys::label(keys_.key(*displaced)) +
                                   QStringLiteral(".")
                             : QString());
    stop();
}

void KeysPane::useStandardKeys() {
    keys_.setBindings({});
    preferences_.remove("keys");
    said_->clear();
}

void KeysPane::refresh() {
    for (const auto& [command, button] : buttons_)
        button->setText(waiting_ == command ? QStringLiteral("Press a key…") : Keys::label(keys_.key(command)));
}

}  // namespace tarvi

/*
 * Tests the pane on which each command's key is shown and changed. Clicking a row's button makes
 * the pane wait, and the next key goes to that command, wherever in the application it is pressed.
 * A key that another command holds is traded, so that command gets the old key of the first. The
 * tests follow this through four places that must agree: the button texts, the message line, the
 * shared `keys` object and the "keys" setting. SettingsWindow::recording() and the pane's
 * waiting() tell whether a key is still awaited, and several tests check the ways in which waiting
 * ends.
 */
#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/Editor/Keys.h"
#include "app/Settings/KeysPane.h"
#include "app/Settings/SettingsForm.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Settings/SettingsWindow.h"
#include "app/Support/GiveKeys.h"

namespace tarvi {
namespace {

// A window of the application that is not the settings: it counts the keys it receives and the
// times its Ctrl+I item fires.
class OtherWindow : public QWidget {
public:
    OtherWindow() {
        item.setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
        // Lets the shortcut fire whichever window of the application is active, which makes it the
        // hardest one for the pane to hold back.
        item.setShortcutContext(Qt::ApplicationShortcut);
        addAction(&item);
        QObject::connect(&item, &QAction::triggered, [this] { ++fired; });
        // A plain QWidget takes no keyboard focus by default, and without focus it would get no
        // keys to count.
        setFocusPolicy(Qt::StrongFocus);
    }
    QAction item;
    int fired = 0;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class KeysPaneTest : public SettingsFixture {
protected:
    void SetUp() override { pane.show(); }

    // Finds the key button through the row's label, whose text must match exactly. The result is
    // null when no label has that title.
    QPushButton* keyOf(const char* title) {
        QWidget* found = nullptr;
        for (QLabel* label : pane.findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(title)) found = label->parentWidget();
        return found == nullptr ? nullptr : found->findChild<QPushButton*>();
    }
    // The line about a traded key is known by its " was "; an empty string means that no such line
    // is shown.
    QString said() {
        for (const QString& text : shownTexts(pane))
            if (text.contains(QStringLiteral(" was "))) return text;
        return {};
    }
    // Clicks the command's key button, after which the pane waits for a key. The test sends that
    // key itself.
    void record(const char* title) {
        QPushButton* button = keyOf(title);
        ASSERT_NE(button, nullptr) << title;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Takes the fixture's `keys` and `preferences`, so tests can look behind the pane. A refused
    // key is counted in `beeps` and makes no sound.
    KeysPane pane{keys, preferences, [this] { ++beeps; }};
};

TEST_F(KeysPaneTest, ShowsEachCommandsKey) {
    for (const auto& [title, label] : std::vector<std::pair<const char*, QString>>{
             {"Play or Pause", "Space"}, {"Remove Cut, or Reject Clip", "Backspace"}, {"Cut to Split", "1"},
             {"Play Backward, Faster Each Press", "J"}}) {
        SCOPED_TRACE(title);
        ASSERT_NE(keyOf(title), nullptr);
        EXPECT_EQ(keyOf(title)->text(), label);
    }
}

TEST_F(KeysPaneTest, TabReachesEveryKeyAndUseStandardKeysAndSpaceOrReturnStartsTheWaiting) {
    giveKeysTo(pane);
    // Round the pane by Tab: each row's key in order, then Use Standard Keys, then the first again.
    std::vector<QWidget*> reached;
    QTest::keyClick(&pane, Qt::Key_Tab);
    // Ends when a widget comes round a second time or the focus is lost. The limit of 30 only
    // stops a round that would never close.
    for (int step = 0; step < 30 && QApplication::focusWidget() &&
                       std::ranges::find(reached, QApplication::focusWidget()) == reached.end();
         ++step) {
        reached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<QWidget*> expected;
    // The expected order comes from the Command cases themselves, so a new command without a
    // reachable key button fails here.
    for (const Command command : allCases<Command>()) expected.push_back(keyOf(SettingsForm::shown(Commands::title(command)).toUtf8().constData()));
    QPushButton* standard = nullptr;
    for (QPushButton* button : pane.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Use Standard Keys")) standard = button;
    expected.push_back(standard);
    // Read from the first row's key on, wherever the round began.
    if (const auto first = std::ranges::find(reached, expected.front()); first != reached.end())
        std::ranges::rotate(reached, first);
    EXPECT_EQ(reached, expected);

    for (const Qt::Key starting : {Qt::Key_Space, Qt::Key_Return}) {
        QPushButton* markEnd = keyOf("Mark End");
        markEnd->setFocus(Qt::TabFocusReason);
        QTest::keyClick(markEnd, starting);
        EXPECT_EQ(pane.waiting(), Command::markEnd) << QKeySequence(starting).toString().toStdString();
        QTest::keyClick(markEnd, Qt::Key_Escape);
        // Escape also readies the button for the second starting key.
        EXPECT_FALSE(pane.waiting());
    }
}

TEST_F(KeysPaneTest, EveryKeyReachedByTabIsScrolledIntoSight) {
    giveKeysTo(pane);
    auto* form = pane.findChild<SettingsForm*>();
    ASSERT_NE(form, nullptr);
    QTest::keyClick(&pane, Qt::Key_Tab);
    // Two rounds: the way round from the last stop to the first too.
    for (int step = 0; step < 2 * 40; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Only widgets inside the scrolled content are checked, as scrolling cannot move the
        // others.
        if (form->widget()->isAncestorOf(focused)) {
            // Position in the visible part of the form. The whole widget has to fit, so one cut
            // off at the edge fails too.
            const QRect shown(focused->mapTo(form->viewport(), QPoint(0, 0)), focused->size());
            EXPECT_TRUE(form->viewport()->rect().contains(shown))
                << "Tab " << step << " left " << focused->metaObject()->className() << " at " << shown.y()
                << " out of sight";
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

TEST_F(KeysPaneTest, ATakenKeyIsTradedAndSaid) {
    record("Play or Pause");
    EXPECT_EQ(keyOf("Play or Pause")->text(), QStringLiteral("Press a key…"));
    EXPECT_TRUE(SettingsWindow::recording());
    // The key goes to the pane and not to the clicked button, which shows that waiting doesn't
    // depend on the focus.
    QTest::keyClick(&pane, Qt::Key_J);
    EXPECT_FALSE(SettingsWindow::recording());
    EXPECT_EQ(keyOf("Play or Pause")->text(), "J");
    EXPECT_EQ(keyOf("Play Backward, Faster Each Press")->text(), "Space");
    EXPECT_EQ(said(), QStringLiteral("J was Play Backward, Faster Each Press; that now has Space."));
    // Just the two commands that changed are stored; those on their standard keys are left out.
    EXPECT_EQ(preferences.stringMap("keys"),
              (std::map<std::string, std::string>{{"play", "j"}, {"backward", "space"}}));

    // A free key clears the line and leaves the old key to nobody; the command's own key too.
    record("Stop");
    QTest::keyClick(&pane, Qt::Key_Q);
    EXPECT_EQ(said(), QString());
    // Stop had K. Nobody held Q, so there is no trade and K is left without a command.
    EXPECT_EQ(keys.command("k"), std::nullopt);
    record("Stop");
    // Q is already Stop's own key here. Pressing it again must not be taken for a trade with
    // itself.
    QTest::keyClick(&pane, Qt::Key_Q);
    EXPECT_EQ(keyOf("Stop")->text(), "Q");
}

TEST_F(KeysPaneTest, KeysThatCannotBeBoundBeepAndKeepWaiting) {
    record("Mark Start");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                              Qt::Key_F5, Qt::Key_Home, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Counted anew for each key, so that each one has to beep exactly once.
        const int before = beeps;
        QTest::keyClick(&pane, key);
        EXPECT_EQ(beeps, before + 1);
        EXPECT_EQ(keyOf("Mark Start")->text(), QStringLiteral("Press a key…"));
        EXPECT_TRUE(SettingsWindow::recording());
    }
    // A modifier pressed on its way to a combination is no answer and no fault.
    const int before = beeps;
    // Only pressed and not released, as when a user is halfway to a combination.
    QTest::keyPress(&pane, Qt::Key_Control);
    EXPECT_EQ(beeps, before);
    EXPECT_TRUE(SettingsWindow::recording());
    EXPECT_EQ(keys.key(Command::markStart), "i");
}

TEST_F(KeysPaneTest, EscapeEndsWaitingAndKeepsTheMessage) {
    record("Play or Pause");
    QTest::keyClick(&pane, Qt::Key_J);
    record("Mark End");
    // Escape gives up the new wait only. The trade made before it stays, and so does its message.
    QTest::keyClick(&pane, Qt::Key_Escape);
    EXPECT_FALSE(SettingsWindow::recording());
    EXPECT_EQ(keyOf("Mark End")->text(), "O");
    EXPECT_EQ(said(), QStringLiteral("J was Play Backward, Faster Each Press; that now has Space."));
}

TEST_F(KeysPaneTest, AKeyWithControlHeldBindsTheKeyItself) {
    record("Mark the Whole Clip");
    // Control is ignored and K alone is bound. Stop held K, so it gets X, the old key of Mark the
    // Whole Clip.
    QTest::keyClick(&pane, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(keys.key(Command::markClip), "k");
    EXPECT_EQ(keys.key(Command::stop), "x");
}

TEST_F(KeysPaneTest, WhileWaitingOtherWindowsGetNoKeyAndNoShortcut) {
    OtherWindow other;
    other.show();
    giveKeysTo(other);
    QTest::keyClick(&other, Qt::Key_I, Qt::ControlModifier);
    // Proves that the shortcut works while nothing is waiting; without this, its silence below
    // would mean nothing.
    ASSERT_EQ(other.fired, 1);
    other.keys = 0;  // QTest presses Ctrl on its own first

    record("Hand Tool");
    QTest::keyClick(&other, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(other.fired, 1);
    EXPECT_EQ(other.keys, 0);
    // The key pressed in the other window still reached the pane, which took it as the answer.
    EXPECT_EQ(keys.key(Command::hand), "i");

    // Waiting over, the other window has its keys again.
    QTest::keyClick(&other, Qt::Key_Z);
    EXPECT_EQ(other.keys, 1);
}

TEST_F(KeysPaneTest, ASecondRowTakesOverTheWaiting) {
    record("Mark Start");
    // The second click comes while the first row is waiting. That row goes back to its old key, I,
    // and changes nothing.
    record("Mark End");
    EXPECT_EQ(keyOf("Mark Start")->text(), "I");
    EXPECT_EQ(keyOf("Mark End")->text(), QStringLiteral("Press a key…"));
    QTest::keyClick(&pane, Qt::Key_M);
    EXPECT_EQ(keys.key(Command::markEnd), "m");
    EXPECT_EQ(keys.key(Command::markStart), "i");
    EXPECT_FALSE(SettingsWindow::recording());
    // Only one monitor was installed: nothing is waiting for the next key.
    QTest::keyClick(&pane, Qt::Key_Y);
    EXPECT_EQ(keys.command("y"), std::nullopt);
}

TEST_F(KeysPaneTest, LeavingTheScreenEndsWaiting) {
    record("Blade Tool");
    // Hiding the pane has to end the waiting, or keys would be kept from other windows with
    // nothing on screen to explain it.
    pane.hide();
    EXPECT_FALSE(SettingsWindow::recording());
    EXPECT_EQ(pane.waiting(), std::nullopt);
    pane.show();
    EXPECT_EQ(keyOf("Blade Tool")->text(), "B");
}

TEST_F(KeysPaneTest, UseStandardKeysPutsEveryKeyBack) {
    record("Play or Pause");
    QTest::keyClick(&pane, Qt::Key_J);
    QTest::mouseClick(find<QPushButton>(pane, QStringLiteral("Use Standard Keys")), Qt::LeftButton);
    EXPECT_EQ(keyOf("Play or Pause")->text(), "Space");
    EXPECT_EQ(keyOf("Play Backward, Faster Each Press")->text(), "J");
    // The setting is removed altogether, not filled with the standard keys.
    EXPECT_EQ(preferences.jsonText("keys"), std::nullopt);
    EXPECT_EQ(said(), QString());
}

}  // namespace
}  // namespace tarvi

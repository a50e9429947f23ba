#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/Support/GiveKeys.h"
#include "app/Support/WheelNotch.h"
#include "app/Window/Controls/WheelPastLists.h"

namespace tarvi {
namespace {

// A window with a button holding the keys and a list of three choices, the second chosen: inside
// a pane taller than the window shows, scrolled to its top, or straight in the window, as on a
// sheet.
struct ListWindow {
    explicit ListWindow(bool inPane) {
        list->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal"), QStringLiteral("Square")});
        list->setCurrentIndex(1);
        auto* rows = new QVBoxLayout(&window);
        rows->addWidget(button);
        if (inPane) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->addWidget(list);
            column->addSpacing(800);
            pane = new QScrollArea;
            pane->setWidget(content);
            pane->setWidgetResizable(true);
            rows->addWidget(pane);
        } else {
            rows->addWidget(list);
        }
        window.resize(300, 240);
        window.show();
        giveKeysTo(window);
        button->setFocus();
    }

    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Done"));
    QComboBox* list = new QComboBox;
    QScrollArea* pane = nullptr;
};

TEST(WheelPastLists, AWheelOverADropDownListKeepsItsChoiceAndScrollsThePaneItLiesIn) {
    const WheelPastLists rule;
    struct Case {
        bool focused;
        bool inPane;
    };
    for (const Case each : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::string(each.focused ? "focused" : "not focused") + (each.inPane ? ", in a pane" : ", on a sheet"));
        ListWindow shown(each.inPane);
        if (each.focused) shown.list->setFocus();
        ASSERT_EQ(shown.list->hasFocus(), each.focused);

        turnTheWheelOver(*shown.list);
        turnTheWheelOver(*shown.list);

        EXPECT_EQ(shown.list->currentIndex(), 1) << "the wheel changed the choice";
        EXPECT_EQ(shown.list->hasFocus(), each.focused) << "the wheel moved the keys";
        if (each.inPane) {
            EXPECT_GT(shown.pane->verticalScrollBar()->value(), 0) << "the pane did not scroll";
        }
        // The keys still change the choice of a list that has them.
        if (each.focused) {
            QTest::keyClick(shown.list, Qt::Key_Down);
            EXPECT_EQ(shown.list->currentIndex(), 2);
        }
    }
}

}  // namespace
}  // namespace tarvi

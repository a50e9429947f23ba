/*
 * Drives a shown EditorPane through its widgets and checks both what the user reads and what ends
 * up in the preferences. Most tests concern the caption font list, a comma-separated string under
 * "captionFonts". A test writes that string, reads the rows back through rows(), clicks a button
 * or menu item, and compares the string with stored(). The pane and the tests share one
 * preferences object, so a change on either side must show on the other at once. The last test
 * does the same for the zoom slider.
 */
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/Settings/EditorPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/ThinSlider.h"

namespace tarvi {
namespace {

class EditorPaneTest : public SettingsFixture {
protected:
    struct Row {
        QString label;
        std::vector<QString> texts;
        QWidget* widget;
    };

    // Serves as the installed families in place of the machine's own, so results don't depend on
    // its fonts. The name with a leading dot is there to be left out of the menu.
    void SetUp() override { families = {"Noto Sans", ".Hidden UI", "DejaVu Serif", "Alpha", "Beta"}; }

    // Builds the pane at first use and keeps it for the rest of the test. The callback reads
    // `families` afresh at each call, so a family added later in a test is seen by the same pane.
    EditorPane& pane() {
        if (!made) {
            made = std::make_unique<EditorPane>(preferences, [this] { return families; });
            made->show();
        }
        return *made;
    }
    CaptionFonts& fonts() { return *pane().findChild<CaptionFonts*>(); }

    // The rows of the Captions section as shown: label and the texts in it.
    std::vector<Row> rows() {
        std::vector<Row> shown;
        for (QWidget* row : fonts().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QLabel* label = FormSection::labelOf(row);
            if (label == nullptr || !row->isVisibleTo(&fonts())) continue;
            std::vector<QString> texts = shownTexts(*row);
            // Drops the label's own text, so `texts` holds only what stands beside it.
            std::erase(texts, label->text());
            shown.push_back({label->text(), texts, row});
        }
        return shown;
    }
    std::vector<QString> labels() {
        std::vector<QString> out;
        for (const Row& row : rows()) out.push_back(row.label);
        return out;
    }
    IconButton* buttonIn(const Row& row, const QString& help) {
        for (IconButton* button : row.widget->findChildren<IconButton*>())
            if (button->toolTip() == help) return button;
        return nullptr;
    }
    // "(none)" tells a setting that was never stored from one stored as an empty string.
    std::string stored() { return preferences.string("captionFonts").value_or("(none)"); }

    std::unique_ptr<EditorPane> made;
};

TEST_F(EditorPaneTest, StoredListsReadAsTheirTidyEntries) {
    using Texts = std::vector<QString>;
    struct Case {
        const char* stored;
        std::vector<QString> labels;
        std::vector<Texts> texts;
    };
    // "Alpha,, Beta ," splits into "Alpha", "", " Beta " and ""; trimmed and without the blanks,
    // two entries remain. The closing "System Rounded" row comes on top of them, so two entries
    // make three rows.
    for (const auto& [text, wantedLabels, wantedTexts] : std::vector<Case>{
             {"", {"Fonts"}, {Texts{"System Rounded", "Add a Font"}}},
             {"Alpha,, Beta ,", {"Fonts", "then", "then"}, {Texts{"Alpha"}, Texts{"Beta"}, Texts{"System Rounded", "Add a Font"}}},
             {" \t,", {"Fonts"}, {Texts{"System Rounded", "Add a Font"}}},
             {"Alpha, alpha", {"Fonts", "then", "then"},
              {Texts{"Alpha"}, Texts{"alpha", "not on this computer"}, Texts{"System Rounded", "Add a Font"}}},
         }) {
        SCOPED_TRACE(text);
        preferences.set("captionFonts", text);
        EXPECT_EQ(labels(), wantedLabels);
        std::vector<Texts> shown;
        for (const Row& row : rows()) shown.push_back(row.texts);
        EXPECT_EQ(shown, wantedTexts);
        // Showing the list never rewrites it.
        EXPECT_EQ(stored(), text);
    }
}

TEST_F(EditorPaneTest, MovingUpAndTakingOffRewriteTheList) {
    preferences.set("captionFonts", "Alpha,, Beta ,");
    EXPECT_EQ(buttonIn(rows()[0], "Try this one earlier"), nullptr);
    // Row 1 is Beta, so moving it up swaps it with Alpha. The rewritten string also loses the
    // stray commas and spaces.
    QTest::mouseClick(buttonIn(rows()[1], "Try this one earlier"), Qt::LeftButton);
    EXPECT_EQ(stored(), "Beta, Alpha");
    EXPECT_EQ(rows()[0].texts, std::vector<QString>{"Beta"});

    preferences.set("captionFonts", "Alpha, Beta, Alpha");
    ASSERT_EQ(rows().size(), 4u);
    // Three entries and the closing row make four. Taking off the second Alpha removes the first
    // one too, since "Beta" alone is left.
    QTest::mouseClick(buttonIn(rows()[2], "Take it off the list"), Qt::LeftButton);
    EXPECT_EQ(stored(), "Beta");
}

TEST_F(EditorPaneTest, TheMenuOffersInstalledFamiliesNotListed) {
    preferences.set("captionFonts", "DejaVu Serif, noto sans");
    auto* add = find<QPushButton>(pane(), "Add a Font");
    ASSERT_NE(add, nullptr);
    QMenu* menu = add->menu();
    // The menu is never opened on screen, so the signal that has it list the families is sent by
    // hand.
    emit menu->aboutToShow();
    std::vector<QString> offered;
    for (const QAction* action : menu->actions()) offered.push_back(action->text());
    // A name that differs only in case is not the installed family: that one is still offered.
    EXPECT_EQ(offered, (std::vector<QString>{"Noto Sans", "Alpha", "Beta"}));

    // Index 1 is "Alpha" in the list just checked; it joins at the end, after the stored names.
    menu->actions()[1]->trigger();
    EXPECT_EQ(stored(), "DejaVu Serif, noto sans, Alpha");
    EXPECT_EQ(labels(), (std::vector<QString>{"Fonts", "then", "then", "then"}));

    // A family installed meanwhile shows up the next time the menu opens.
    families.push_back("Gamma");
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().back()->text(), "Gamma");
}

TEST_F(EditorPaneTest, PunchInReadsItsZoom) {
    EXPECT_TRUE(shows(pane(), QStringLiteral("×1.30")));
    auto* slider = pane().findChild<ThinSlider*>();
    ASSERT_NE(slider, nullptr);
    // A click at the far left gives the lowest zoom, 1.10, and one on the last pixel, width - 1,
    // gives the highest, 2.00.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(0, slider->height() / 2));
    EXPECT_TRUE(shows(pane(), QStringLiteral("×1.10")));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, slider->height() / 2));
    EXPECT_TRUE(shows(pane(), QStringLiteral("×2.00")));
    EXPECT_EQ(preferences.number("punchZoom"), 2.0);
    // A zoom stored by other means is shown as it is.
    preferences.set("punchZoom", 2.5);
    EXPECT_TRUE(shows(pane(), QStringLiteral("×2.50")));
}

}  // namespace
}  // namespace tarvi

/*
 * Tests the combo box that sets a project's language, whose first row stands for the language in
 * the settings. A choice goes from the picker to the editor as an undoable step, and changes to
 * the project or the preferences come back to the picker's rows and selection. The tests check
 * both directions, on pickers that are already open and on new ones.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"
#include "app/Window/Sheets/LanguagePicker.h"

namespace tarvi {
namespace {

class LanguagePickerTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;

    std::unique_ptr<LanguagePicker> picker() {
        return std::make_unique<LanguagePicker>(editor, harness.preferences, QStringLiteral("Heard in"));
    }
    // As the combo box does when the person picks a row.
    static void choose(LanguagePicker& picker, const QString& text) {
        const int row = picker.findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        picker.setCurrentIndex(row);
        // Setting the index from code does not send this signal in Qt, so it is sent by hand.
        emit picker.activated(row);
    }
    std::size_t steps() const { return editor.history().past().size(); }
};

TEST_F(LanguagePickerTest, OffersTheSettingsRowThenTheLanguages) {
    auto shown = picker();
    EXPECT_EQ(shown->label(), "Heard in");
    QStringList rows;
    for (int row = 0; row < shown->count(); ++row) rows << shown->itemText(row);
    // The empty text is the separator, which also counts as a row, so the languages begin at index
    // 2.
    EXPECT_EQ(rows, QStringList({"Thai (from Settings)", "", "Thai", "English", "Japanese", "Korean", "Chinese"}));
    EXPECT_EQ(shown->currentIndex(), 0);
}

TEST_F(LanguagePickerTest, TheSettingsRowNamesTheStoredLanguage) {
    auto shown = picker();
    const struct {
        const char* stored;
        const char* row;
    } cases[] = {{"ko", "Korean (from Settings)"}, {"en", "English (from Settings)"}, {"xx", "xx (from Settings)"}};
    for (const auto& each : cases) {
        harness.preferences.set("language", each.stored);
        EXPECT_EQ(shown->itemText(0), each.row);
        // The line above checks that an open picker follows the change, this one that a new picker
        // starts with it. A code without a known name, such as xx, is shown as it is.
        EXPECT_EQ(picker()->itemText(0), each.row);
    }
}

TEST_F(LanguagePickerTest, AChoiceIsOneStepAndUndoBringsTheSettingsRowBack) {
    auto shown = picker();
    choose(*shown, "Japanese");
    EXPECT_EQ(editor.project().language, "ja");
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(editor.history().undoName(), "Set Language");

    // Choosing the language already set adds no step to the history.
    choose(*shown, "Japanese");
    EXPECT_EQ(steps(), 1u);

    editor.undo();
    EXPECT_EQ(editor.project().language, std::nullopt);
    EXPECT_EQ(shown->currentIndex(), 0);
}

TEST_F(LanguagePickerTest, TheSettingsRowClearsTheProjectsLanguage) {
    editor.setLanguage("en");
    auto shown = picker();
    EXPECT_EQ(shown->currentText(), "English");
    choose(*shown, "Thai (from Settings)");
    EXPECT_EQ(editor.project().language, std::nullopt);
    // One step for setting English and one for clearing it.
    EXPECT_EQ(steps(), 2u);
}

TEST_F(LanguagePickerTest, ALanguageNotOfferedMatchesNoRowUntilReplaced) {
    editor.setLanguage("fr");
    auto shown = picker();
    // No row is selected, so the picker does not pass off another language as the project's.
    EXPECT_EQ(shown->currentIndex(), -1);
    choose(*shown, "Korean");
    EXPECT_EQ(editor.project().language, "ko");
}

// The change comes through the editor, not the combo box, so the open picker has to update its own
// selection.
TEST_F(LanguagePickerTest, FollowsAChangeMadeElsewhere) {
    auto shown = picker();
    editor.setLanguage("zh");
    EXPECT_EQ(shown->currentText(), "Chinese");
}

}  // namespace
}  // namespace tarvi

/*
 * Checks the sheet that lists the movies found in dropped files and folders and adds them to the
 * project. Each test writes files into a temporary folder, opens the sheet on it and reads its
 * rows, labels and switches back. The sheet looks for movies and asks for whisper and the key in
 * the background, so the fixture waits for ready() before it hands a sheet over. The checks are
 * replaced by fixed answers, so the results do not depend on the computer the tests run on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Sheets/AddFilesSheet.h"
#include "app/Window/Sheets/IntakeOptions.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Makes the folders on the way as well. The content is no movie, which is enough for listing, as
// that goes by the file's name.
void touch(const Path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Checks with fixed answers: nullopt means that whisper is there, a text says what is missing. The
// answers are captured by value, as the sheet calls them after this function has returned.
IntakeChecks answering(std::optional<std::string> whisperMissing, bool hasKey) {
    return {.whisperMissing = [whisperMissing] { return whisperMissing; }, .hasKey = [hasKey] { return hasKey; }};
}

class AddFilesSheetTest : public ::testing::Test {
protected:
    // Starts from an empty project, so that any source or step in the history comes from the
    // sheet.
    EditorHarness harness{Project()};
    Editor& editor = *harness.editor;
    // Only a path at first; the folder comes into being with the first file put in it.
    Path place = harness.folder.path() / "Footage";
    int closed = 0;

    // Gives back a sheet that is shown and has its answers. Closing only counts up here, so a
    // closed sheet lives on and can still be read. The wait is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    std::unique_ptr<AddFilesSheet> sheet(std::vector<Path> urls, IntakeChecks checks = answering(std::nullopt, true)) {
        auto made = std::make_unique<AddFilesSheet>(editor, harness.preferences, std::move(urls), std::move(checks));
        made->setCloseSheet({[this] { ++closed; }});
        made->show();
        EXPECT_TRUE(waitFor([&] { return made->ready(); }));
        return made;
    }
    // Null when no button has this title; the tests use the result directly where the button must
    // be there.
    static QPushButton* button(QWidget& sheet, const QString& title) {
        for (auto* each : sheet.findChildren<QPushButton*>())
            if (each->text() == title) return each;
        return nullptr;
    }
    static QStringList rows(QWidget& sheet) {
        QStringList names;
        auto* list = sheet.findChild<QListWidget*>();
        for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
        return names;
    }
    static QWidget* label(QWidget& sheet, const QString& text) {
        for (auto* each : sheet.findChildren<QLabel*>())
            if (each->text() == text) return each;
        for (auto* each : sheet.findChildren<ElidedLabel*>())
            if (each->text() == text) return each;
        return nullptr;
    }
};

TEST_F(AddFilesSheetTest, TheTitleCountsTheFiles) {
    EXPECT_EQ(AddFilesSheet::title(0), "Add 0 Files");
    EXPECT_EQ(AddFilesSheet::title(1), "Add 1 File");
    EXPECT_EQ(AddFilesSheet::title(7), "Add 7 Files");
}

// The text file and the hidden movie are left out. The movie in the folder itself comes before the
// one a folder deeper, although a.mp4 would be first by name alone.
TEST_F(AddFilesSheetTest, ListsTheMoviesOfFoldersAtEveryDepth) {
    touch(place / "b.mov");
    touch(place / "day 2" / "a.mp4");
    touch(place / "notes.txt");
    touch(place / ".hidden.mov");
    auto shown = sheet({place});
    EXPECT_EQ(rows(*shown), QStringList({"b.mov", "a.mp4"}));
    ASSERT_TRUE(shown->videos());
    EXPECT_EQ(*shown->videos(), std::vector<Path>({place / "b.mov", place / "day 2" / "a.mp4"}));
    EXPECT_NE(label(*shown, "Add 2 Files"), nullptr);
    EXPECT_TRUE(button(*shown, "Add")->isEnabled());
    // The label is there all the time and only hidden, so it is found here too.
    EXPECT_FALSE(label(*shown, "No video files there")->isVisible());
}

TEST_F(AddFilesSheetTest, WithoutMoviesNothingCanBeAdded) {
    touch(place / "notes.txt");
    auto shown = sheet({place});
    EXPECT_NE(label(*shown, "Add 0 Files"), nullptr);
    EXPECT_TRUE(label(*shown, "No video files there")->isVisible());
    EXPECT_FALSE(button(*shown, "Add")->isEnabled());
    // Return is the key for Add, so it must do nothing while that button is off.
    QTest::keyClick(shown.get(), Qt::Key_Return);
    EXPECT_EQ(closed, 0);
}

TEST_F(AddFilesSheetTest, AddWaitsForTheComputersAnswers) {
    touch(place / "a.mov");
    // Set by the test while another thread reads it, hence atomic. Declared before the sheet, so
    // it outlives the check that refers to it.
    std::atomic<bool> answer = false;
    IntakeChecks slow{.whisperMissing = [] { return std::optional<std::string>(); },
                      .hasKey = [&answer] {
                          while (!answer) std::this_thread::yield();
                          return true;
                      }};
    // Made directly, since sheet() would wait for an answer that is held back until further down.
    // The check spins until then, so the constructor can only return because the check runs on
    // another thread.
    AddFilesSheet shown(editor, harness.preferences, {place}, slow);
    EXPECT_FALSE(shown.ready());
    EXPECT_FALSE(button(shown, "Add")->isEnabled());
    answer = true;
    EXPECT_TRUE(waitFor([&] { return shown.ready(); }));
    EXPECT_TRUE(button(shown, "Add")->isEnabled());
}

// A switch keeps its saved value even when it cannot act. Transcribing needs the switch and
// whisper; describing needs its own switch, the key and the transcribe switch, but not whisper: in
// the second case it stays on though whisper is missing. The language can be changed whenever
// transcribing is switched on.
TEST_F(AddFilesSheetTest, WhatIsHandedOnFollowsTheSwitchesAndTheComputer) {
    touch(place / "a.mov");
    const std::string install = "whisper is not installed.";
    const struct {
        std::optional<std::string> whisperMissing;
        bool hasKey;
        bool transcribe;
        bool describe;
        bool transcribeNow;
        bool describeNow;
        bool transcribeEnabled;
        bool describeEnabled;
    } cases[] = {
        {std::nullopt, true, true, true, true, true, true, true},
        {install, true, true, true, false, true, false, true},
        {std::nullopt, false, true, true, true, false, true, false},
        {std::nullopt, true, false, true, false, true, true, false},
        {std::nullopt, true, true, false, true, false, true, true},
    };
    for (const auto& each : cases) {
        // Saved before the sheet is made, so that it opens with these values.
        harness.preferences.set(IntakeOptions::kTranscribeKey, each.transcribe);
        harness.preferences.set(IntakeOptions::kDescribeKey, each.describe);
        auto shown = sheet({place}, answering(each.whisperMissing, each.hasKey));
        const auto* options = shown->findChild<IntakeOptions*>();
        const auto row = testing::Message() << each.whisperMissing.value_or("-") << " key " << each.hasKey
                                            << " transcribe " << each.transcribe << " describe " << each.describe;
        EXPECT_EQ(options->transcribeNow(), each.transcribeNow) << row;
        EXPECT_EQ(options->describeNow(), each.describeNow) << row;
        EXPECT_EQ(options->transcribe().isChecked(), each.transcribe) << row;
        EXPECT_EQ(options->transcribe().isEnabled(), each.transcribeEnabled) << row;
        EXPECT_EQ(options->describe().isEnabled(), each.describeEnabled) << row;
        EXPECT_EQ(options->language().isEnabled(), each.transcribe) << row;
    }
}

TEST_F(AddFilesSheetTest, AMissingWhisperIsToldBesideTheSwitch) {
    touch(place / "a.mov");
    const std::string install = "whisper is not installed. Get whisper-cli from your distribution.";
    auto shown = sheet({place}, answering(install, false));
    const auto* options = shown->findChild<IntakeOptions*>();
    EXPECT_EQ(options->transcribe().toolTip().toStdString(), install);
    ASSERT_NE(label(*shown, QString::fromStdString(install)), nullptr);
    EXPECT_TRUE(label(*shown, QString::fromStdString(install))->isVisible());
    EXPECT_EQ(options->describe().toolTip(), "Add your OpenRouter key in Settings ▸ AI to describe clips");

    // With whisper and key both there, the same tips tell what the switches do and cost instead of
    // what is missing.
    auto ready = sheet({place});
    const auto* free = ready->findChild<IntakeOptions*>();
    EXPECT_EQ(free->transcribe().toolTip(), "With whisper, free. Files over ten minutes are transcribed whole.");
    EXPECT_EQ(free->describe().toolTip(), "Once transcribed, each clip gets a title and a summary from the model for "
                                          "light work, charged to your OpenRouter key");
}

TEST_F(AddFilesSheetTest, ASwitchTurnedInOneSheetShowsInTheOthers) {
    touch(place / "a.mov");
    auto first = sheet({place});
    auto second = sheet({place});
    auto& firstOptions = *first->findChild<IntakeOptions*>();
    auto& secondOptions = *second->findChild<IntakeOptions*>();
    // Describing is switched first: once transcribing is off this switch is disabled, and a click
    // on it would do nothing.
    firstOptions.describe().click();
    firstOptions.transcribe().click();
    EXPECT_EQ(harness.preferences.boolean(IntakeOptions::kTranscribeKey), false);
    EXPECT_EQ(harness.preferences.boolean(IntakeOptions::kDescribeKey), true);
    EXPECT_FALSE(secondOptions.transcribe().isChecked());
    EXPECT_TRUE(secondOptions.describe().isChecked());
    // Off, the other two keep their values but cannot be changed.
    EXPECT_FALSE(secondOptions.describe().isEnabled());
    EXPECT_FALSE(secondOptions.language().isEnabled());
    // Switched on again from the second sheet, so the change travels the other way too, and
    // describing comes back with the value it had.
    secondOptions.transcribe().click();
    EXPECT_TRUE(firstOptions.describe().isEnabled() && firstOptions.describe().isChecked());
}

TEST_F(AddFilesSheetTest, CancelKeepsThePickedLanguageAndAddsNothing) {
    touch(place / "a.mov");
    auto shown = sheet({place});
    auto& picker = shown->findChild<IntakeOptions*>()->language();
    const int korean = picker.findText("Korean");
    picker.setCurrentIndex(korean);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit picker.activated(korean);
    QTest::keyClick(shown.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(editor.project().language, "ko");
    // The one step is the language; cancelling added no files.
    EXPECT_EQ(editor.history().past().size(), 1u);
}

TEST_F(AddFilesSheetTest, ReturnAddsTheFoundMoviesAndCloses) {
    std::filesystem::create_directories(place / "day 1");
    // A real video this time, as the file is not only listed but added to the project.
    std::filesystem::copy_file(TestMedia::frames(), place / "day 1" / "talk.mp4");
    // With transcribing off describing is off as well, so no work is left running once the source
    // has arrived.
    harness.preferences.set(IntakeOptions::kTranscribeKey, false);
    auto shown = sheet({place});
    QTest::keyClick(shown.get(), Qt::Key_Return);
    EXPECT_EQ(closed, 1);
    // The sheet closes at once, while the source turns up later, so it has to be waited for.
    ASSERT_TRUE(waitFor([&] { return !editor.project().sources.empty(); }));
    EXPECT_EQ(editor.project().sources.front().path, (place / "day 1" / "talk.mp4").string());
    EXPECT_FALSE(editor.work().busy());
}

}  // namespace
}  // namespace tarvi

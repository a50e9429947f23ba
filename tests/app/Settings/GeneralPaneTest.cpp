#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/Settings/GeneralPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Settings/Switch.h"
#include "app/Window/Controls/ElidedLabel.h"

namespace tarvi {
namespace {

class GeneralPaneTest : public SettingsFixture {
protected:
    void SetUp() override { pane.show(); }

    // The row holding the label `title`.
    QWidget* row(const QString& title) {
        // The object name is compared as well, so another label with the same text is not mistaken
        // for a row's title.
        for (QLabel* label : pane.findChildren<QLabel*>())
            if (label->text() == title && label->objectName() == "formRowLabel") return label->parentWidget();
        return nullptr;
    }
    // `title` must name an existing folder row: neither the row nor its label is checked for null
    // here.
    QString folderShown(const QString& title) { return row(title)->findChild<ElidedLabel*>()->text(); }
    QPushButton* buttonIn(const QString& title, const QString& text) { return find<QPushButton>(*row(title), text); }
    // A home inside the fixture's own folder; paths below it are expected to be shown with "~".
    QString home() const { return QString::fromStdString((folder.path() / "home").string()); }

    GeneralPane pane{preferences, services().chooseFolder};
};

TEST_F(GeneralPaneTest, UnsetFoldersShowTheirStandardPlaces) {
    for (const auto& [title, standard] : std::vector<std::pair<QString, QString>>{
             {"Library", "~/Videos/Tarvi"}, {"Sounds", "Sounds in the library"}, {"Music", "Music in the library"}}) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(folderShown(title), standard);
        // A row without a folder of its own has nothing to go back to, so it offers no Default
        // button.
        EXPECT_EQ(buttonIn(title, "Default"), nullptr);
    }
}

TEST_F(GeneralPaneTest, ChoosingAndDefaultChangeOnlyTheirOwnSetting) {
    // Both neighbours get values first, so the end of the test can prove that the Sounds buttons
    // left them alone.
    preferences.set("libraryFolder", "/media/disk/Style");
    preferences.set("musicFolder", (home() + "/Music").toStdString());
    EXPECT_EQ(folderShown("Library"), "/media/disk/Style");
    EXPECT_EQ(folderShown("Music"), "~/Music");

    chosenFolder = home() + "/Sounds/Whooshes";
    QTest::mouseClick(buttonIn("Sounds", "Choose…"), Qt::LeftButton);
    // With no folder set, the dialog is given an empty start folder rather than the standard place
    // shown in the row.
    EXPECT_EQ(startedIn, std::vector<QString>{QString()});
    EXPECT_EQ(preferences.string("soundsFolder"), (home() + "/Sounds/Whooshes").toStdString());
    EXPECT_EQ(folderShown("Sounds"), "~/Sounds/Whooshes");
    ASSERT_NE(buttonIn("Sounds", "Default"), nullptr);
    EXPECT_EQ(buttonIn("Sounds", "Default")->toolTip(), "Back to Sounds in the library");

    // A set row starts the dialog in its folder; cancelling changes nothing.
    chosenFolder.reset();
    QTest::mouseClick(buttonIn("Sounds", "Choose…"), Qt::LeftButton);
    EXPECT_EQ(startedIn.back(), home() + "/Sounds/Whooshes");
    EXPECT_EQ(preferences.string("soundsFolder"), (home() + "/Sounds/Whooshes").toStdString());

    QTest::mouseClick(buttonIn("Sounds", "Default"), Qt::LeftButton);
    // Default stores an empty string and does not remove the setting, so empty has to be read as
    // "use the standard place".
    EXPECT_EQ(preferences.string("soundsFolder"), "");
    EXPECT_EQ(folderShown("Sounds"), "Sounds in the library");
    EXPECT_EQ(buttonIn("Sounds", "Default"), nullptr);
    EXPECT_EQ(preferences.string("libraryFolder"), "/media/disk/Style");
    EXPECT_EQ(preferences.string("musicFolder"), (home() + "/Music").toStdString());
}

TEST_F(GeneralPaneTest, TheLanguagePickerShowsAndStoresTheCode) {
    auto* picker = pane.findChild<QComboBox*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), "Thai");
    // Changing the index from code does not send activated(), which Qt keeps for the user's
    // choice, so the test sends it.
    picker->activated(picker->findText("Japanese"));
    EXPECT_EQ(preferences.string("language"), "ja");
    preferences.set("language", "xx");
    // A code the picker doesn't know selects nothing, instead of falling back to some other
    // language.
    EXPECT_EQ(picker->currentIndex(), -1);
}

TEST_F(GeneralPaneTest, UpdatesAreShownAsNotAvailable) {
    EXPECT_TRUE(shows(pane, QStringLiteral(TARVI_VERSION)));
    EXPECT_TRUE(shows(pane, "Updates are not available in this build."));
    EXPECT_FALSE(find<QPushButton>(pane, "Check Now")->isEnabled());
    for (const char* title : {"Check for updates automatically", "Download and install them without asking"}) {
        auto* toggle = find<Switch>(pane, title);
        ASSERT_NE(toggle, nullptr) << title;
        EXPECT_FALSE(toggle->isEnabled());
    }
}

}  // namespace
}  // namespace tarvi

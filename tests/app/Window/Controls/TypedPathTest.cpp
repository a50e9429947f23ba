#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/TypedPath.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// The toolkit's open dialog as the editor asks for footage, showing one folder while the person
// types into its name field.
class TypedPathTest : public testing::Test {
protected:
    TypedPathTest() {
        std::filesystem::create_directories(shown);
        std::filesystem::create_directories(elsewhere);
        for (const std::filesystem::path& movie : {shown / "here.mp4", elsewhere / "a take.mov"}) std::ofstream(movie) << "movie";
    }

    // Types the text into a fresh dialog and presses Return; what the dialog chose once it
    // finished, or nothing while it stays open.
    std::optional<QStringList> typeAndReturn(const QString& typed, bool folders = true) {
        QFileDialog dialog(nullptr, QStringLiteral("Add Files"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(QStringLiteral("*.mp4 *.mov"));
        dialog.setDirectory(QString::fromStdString(shown.string()));
        TypedPath::attach(dialog, folders);
        dialog.open();
        giveKeysTo(dialog);
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // As in a person's window, the text is typed into the field that has the focus.
        if (!field) return std::nullopt;
        field->setFocus();
        if (!field->hasFocus()) return std::nullopt;
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog.isVisible() || dialog.result() != QDialog::Accepted) return std::nullopt;
        return dialog.selectedFiles();
    }
    static QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

    TemporaryFolder folder;
    std::filesystem::path shown = folder.path() / "shown";
    std::filesystem::path elsewhere = folder.path() / "other footage";
};

TEST_F(TypedPathTest, AFullPathIsTakenAsAPersonPastesIt) {
    const QString take = text(elsewhere / "a take.mov");
    const struct {
        QString typed;
        std::optional<QStringList> chosen;
    } cases[] = {
        {QStringLiteral("here.mp4"), QStringList{text(shown / "here.mp4")}},
        {take, QStringList{take}},
        {QStringLiteral("  ") + take + QStringLiteral("\n"), QStringList{take}},
        {u'\'' + take + u'\'', QStringList{take}},
        {u'"' + take + u'"', QStringList{take}},
        {text(elsewhere), QStringList{text(elsewhere)}},
    };
    for (const auto& each : cases) EXPECT_EQ(typeAndReturn(each.typed), each.chosen) << each.typed.toStdString();
}

TEST_F(TypedPathTest, AFolderIsOnlyShownWhenFoldersAreNotAskedFor) {
    EXPECT_EQ(typeAndReturn(text(elsewhere), false), std::nullopt);
}

TEST(TypedPath, NamesOnlyWhatExistsByAFullPath) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "take.mp4") << "movie";
    const QString full = QString::fromStdString((folder.path() / "take.mp4").string());
    EXPECT_TRUE(TypedPath::named(full));
    EXPECT_FALSE(TypedPath::named(QStringLiteral("take.mp4")));
    EXPECT_FALSE(TypedPath::named(full + QStringLiteral("x")));
    EXPECT_FALSE(TypedPath::named(QStringLiteral("/")));
    EXPECT_FALSE(TypedPath::named(QString()));
}

}  // namespace
}  // namespace tarvi

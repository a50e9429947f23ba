#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "app/Settings/SettingsTabs.h"
#include "app/Window/Theme.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Support/WaitFor.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

class SettingsPicturesTest : public SettingsFixture {};

// Pictures of every settings pane as a person sees it, written to the build folder's
// "pictures/settings" folder for a look by eye after a change.
TEST_F(SettingsPicturesTest, PicturesOfEveryPane) {
    const QString pictures = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/settings";
    ASSERT_TRUE(QDir().mkpath(pictures));
    preferences.set("captionFonts", "DejaVu Serif, Comic Neue");
    preferences.set("soundsFolder", (folder.path() / "home" / "Sounds of the city at night").string());
    keyStore.put("sk-or-v1-abc");

    SettingsTabs window(services());
    window.setPalette(Theme::palette());
    window.show();
    ASSERT_TRUE(waitFor([&] { return shows(*window.pane(SettingsTabs::Tab::ai), "Test Key"); }));
    for (const SettingsTabs::Tab tab : SettingsTabs::tabs) {
        window.select(tab);
        QCoreApplication::processEvents();
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(pictures + "/" + SettingsTabs::name(tab) + ".png"));
    }

    // The AI pane telling of a key the keyring would not take.
    keyStore.fail("The OpenRouter key could not be saved in the keyring. The collection is locked.");
    window.select(SettingsTabs::Tab::ai);
    auto* field = window.pane(SettingsTabs::Tab::ai)->findChild<QLineEdit*>();
    field->setText(QStringLiteral("sk-or-v1-refused"));
    ASSERT_TRUE(waitFor([&] { return shows(window, "The OpenRouter key could not be saved in the keyring. The collection is locked."); }));
    EXPECT_TRUE(window.grab().save(pictures + "/AI with a keyring failure.png"));
}

}  // namespace
}  // namespace tarvi

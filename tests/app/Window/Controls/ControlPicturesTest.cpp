/*
 * Builds a panel of the app's controls and a column of sliders, and writes each as PNG files at
 * normal and triple density. The assertions cover only that the pictures could be made and stored;
 * how they look is left to the eye. Controls are bound to local variables, and fold states go to a
 * defaults file in a temporary folder, so a run does not depend on a person's own settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/IconTabs.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Controls/PaneHeader.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Theme.h"
#include "platform/system/Defaults.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Pictures of the controls as a person sees them, written to the build folder's "pictures" folder
// for a look by eye after a change.
class ControlPicturesTest : public testing::Test {
protected:
    // mkpath creates missing parent folders and also succeeds when the folder is already there. If
    // it fails, the test body does not run.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }

    // The widget is shown first so that its layout has settled before it is measured and drawn. A
    // failed assertion here leaves only this helper, so the pictures after it are still attempted.
    void save(QWidget& widget, const QString& name) {
        widget.show();
        const QImage picture = widget.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        ASSERT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
        // And as on a screen of three times the density.
        QImage dense(widget.size() * 3, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set before rendering, the widget still paints in its own units and fills
        // the whole image: a panel of 300 by 200 becomes 900 by 600 pixels. Without it the widget
        // would cover only the top left ninth.
        dense.setDevicePixelRatio(3);
        dense.fill(Qt::transparent);
        widget.render(&dense);
        ASSERT_TRUE(dense.save(folder + "/" + name + "@3x.png")) << name.toStdString();
    }

    // A pane-coloured panel holding `content`.
    static QWidget& panelOf(QWidget& panel, int width) {
        // Makes the widget fill itself with its palette's Window colour, which is set to the pane
        // colour just below.
        panel.setAutoFillBackground(true);
        QPalette palette = Theme::palette();
        palette.setColor(QPalette::Window, Theme::pane());
        panel.setPalette(palette);
        panel.setFixedWidth(width);
        return panel;
    }

    // The pictures go beside the tarvi program, whichever build folder it was built in.
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/controls";
    // Each of these four is built on the one before it, so their order must stay: folder, defaults
    // file, preferences, fold states.
    TemporaryFolder defaultsFolder;
    Defaults defaults{defaultsFolder.path() / "defaults.json"};
    Preferences preferences{defaults};
    FoldStates folds{FoldStates::storeIn(preferences)};
};

TEST_F(ControlPicturesTest, Controls) {
    // Declared before the panel so that they are destroyed after the controls bound to them.
    int tab = 0;
    double level = 0.35;
    double size = 1.25;

    QWidget panel;
    panelOf(panel, 300);
    auto* column = new QVBoxLayout(&panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The selection is 0, so the first tab is drawn as chosen. The last tab names a symbol that
    // does not exist, to picture what a tab shows then.
    auto* tabs = new IconTabs<int>(Binding<int>::to(tab), {{0, "info.circle", "Inspector"},
                                                           {1, "text.alignleft", "Transcript"},
                                                           {2, "captions.bubble", "Captions"},
                                                           {3, "sparkles", "Ask"},
                                                           {4, "no.such.symbol", "Missing"}});
    // The long title has to share 300 pixels with the length, the Back entry and five tabs, which
    // is the tight case worth looking at.
    auto* header = new PaneHeader("Inspector of a clip with a long name", QStringLiteral("0:42"),
                                  PaneHeader::Back{"Clips", {}}, tabs);
    column->addWidget(header);
    column->addWidget(new InspectorSection("Look", false, [&] {
        auto row = std::make_unique<QWidget>();
        auto* line = new QHBoxLayout(row.get());
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel("Level");
        label->setFont(Theme::font());
        line->addWidget(label);
        line->addWidget(new ThinSlider(Binding<double>::to(level), {0, 1}));
        line->addWidget(new DraggedNumber(Binding<double>::to(size), {0, 4}, 0.01, "%.2f", {}));
        return row;
    }, folds));
    column->addWidget(new InspectorSection("Sound", true, [] { return std::make_unique<QLabel>("hidden"); }, folds));
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(10, 6, 10, 6);
    // Some buttons are on and some off, so both looks appear side by side.
    for (const auto& [symbol, on] : {std::pair{"cursorarrow", true}, {"arrow.left.and.right", false}, {"scissors", false},
                                     {"hand.raised", false}, {"sidebar.left", true}, {"speaker.wave.2.fill", false},
                                     {"star.fill", true}, {"play.fill", false}})
        row->addWidget(new IconButton(symbol, on, QString(), {}));
    row->addStretch();
    column->addWidget(buttons);
    // Takes up the spare height, so the controls keep their own heights at the top.
    column->addStretch();
    panel.resize(300, 200);
    save(panel, "panel");
    // The header and the button row are children of the panel and are pictured at the size its
    // layout gave them, so the panel has to be saved first.
    save(*header, "pane-header");
    save(*buttons, "icon-buttons");

    QWidget sliders;
    panelOf(sliders, 140);
    auto* stack = new QVBoxLayout(&sliders);
    double values[] = {0, 0.5, 1};
    // Taken by reference, so each slider is bound to its own element of the array. The three
    // values show the knob at both ends and in the middle.
    for (double& value : values) stack->addWidget(new ThinSlider(Binding<double>::to(value), {0, 1}));
    save(sliders, "thin-sliders");
}

}  // namespace
}  // namespace tarvi

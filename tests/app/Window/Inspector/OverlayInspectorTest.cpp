/*
 * Drives the inspectors of overlays and generated cuts by their own controls and checks the
 * project, the undo steps and the rows that result. The fixture saves a small playbook to the
 * library, puts an overlay of it on the open video and then opens the inspector on that overlay's
 * id. Tests either work the controls and read the overlay back, or change the overlay through the
 * editor and look at the controls. The version tests also write to the library, which the update
 * button has to follow.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FormRows.h"
#include "app/Editor/LookEditorTest.h"
#include "app/Editor/LookItems.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Inspector/ColourWell.h"
#include "app/Window/Inspector/GeneratorInspector.h"
#include "app/Window/Inspector/OverlayInspector.h"
#include "app/Window/Inspector/ParamRow.h"
#include "app/Window/Library/PlaybookEditor.h"

namespace tarvi {
namespace {

// An overlay of a library playbook (its parameters declared out of key order) on the open video.
class OverlayInspectorTest : public LookEditorTest {
protected:
    static constexpr const char* kCard = R"({"id": "test.card", "name": "Card", "layers": [], "about": "A card.",
        "params": {"title": {"type": "text", "label": "Words", "value": "Hi"},
                   "box": {"type": "colour", "value": "FF0000"},
                   "count": {"type": "number", "max": 4}}})";

    OverlayInspectorTest() {
        // This saves version 1, the one the overlay below refers to. The overlay must be in the
        // project before the inspector is made for its id.
        Playbooks::write(Playbook::decode(bytesOf(kCard)), {}, "Tarvi");
        Look look;
        look.overlays.push_back(Overlay{.playbook = "test.card", .version = 1, .source = source(0), .at = 1, .length = 4});
        setLook(look);
        id = look.overlays.front().id;
        view = std::make_unique<OverlayInspector>(editor, id);
    }

    // Looked up anew on each call, so it shows the latest change. It must not be called once the
    // overlay is removed.
    const Overlay& overlay() const { return *LookItems::first(video().look->overlays, id); }
    // Reads the label column of the forms from top to bottom; rows whose label is no QLabel, and
    // buttons outside the forms, do not appear.
    QStringList labels() const {
        QStringList found;
        for (const QFormLayout* form : view->findChildren<QFormLayout*>())
            for (int row = 0; row < form->rowCount(); ++row)
                if (auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                    found << label->text();
        return found;
    }
    // Matches the start of the text, so "Update to Version" finds the button for whatever number.
    // It asks isHidden and not isVisible, as most tests never show the view.
    QPushButton* button(const QString& prefix) const {
        for (auto* each : view->findChildren<QPushButton*>())
            if (each->text().startsWith(prefix) && !each->isHidden()) return each;
        return nullptr;
    }

    Uuid id;
    std::unique_ptr<OverlayInspector> view;
};

TEST_F(OverlayInspectorTest, RowsInKeyOrderThenTheOverlaysOwn) {
    // The keys sort as box, count, title, and the last shows its label "Words". The two without a
    // label are named by their key.
    EXPECT_EQ(labels(), (QStringList{"box", "count", "Words", "Length", "Stretch to Length", "Silence the Video Under It"}));
    // No value of its own: the declared default.
    EXPECT_EQ(formControl<QLineEdit>(*view, "Words")->text(), "Hi");
    EXPECT_NE(button("Edit Playbook…"), nullptr);
    EXPECT_EQ(button("Update to Version"), nullptr);
}

TEST_F(OverlayInspectorTest, MarksAreStoredTrueOrNotAtAll) {
    auto* stretch = formControl<QCheckBox>(*view, "Stretch to Length");
    stretch->click();
    EXPECT_EQ(overlay().stretch, true);
    stretch->click();
    // The second click clears the mark rather than storing false, and is an undo step of its own.
    EXPECT_EQ(overlay().stretch, std::nullopt);
    formControl<QCheckBox>(*view, "Silence the Video Under It")->click();
    EXPECT_EQ(overlay().mute, true);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Stretch", "Stretch", "Mute"}));
}

TEST_F(OverlayInspectorTest, LengthRangeWidensWithTheOverlay) {
    auto* length = formControl<SliderRow>(*view, "Length");
    // The range ends at 10, or at the overlay's length when that is more: 4 leaves it at 10, 12.5
    // moves it to 12.5. The lower end stays at 0.2.
    EXPECT_EQ(length->range(), (ClosedRange{0.2, 10}));
    EXPECT_EQ(length->number().shownText(), "4.00");
    editor.changeOverlay(id, "Length", [](Overlay& overlay) { overlay.length = 12.5; });
    EXPECT_EQ(length->range(), (ClosedRange{0.2, 12.5}));
    // Larger numbers are shown with fewer decimals: 4 as "4.00", 12.5 as "12".
    EXPECT_EQ(length->number().shownText(), "12");
}

TEST_F(OverlayInspectorTest, UpdateIsOfferedOnlyForANewerLibraryVersion) {
    // Saving the same playbook twice more brings the library from version 1 to 3.
    Playbooks::write(Playbook::decode(bytesOf(kCard)), {}, "Tarvi");
    const Book newest = Playbooks::write(Playbook::decode(bytesOf(kCard)), {}, "Tarvi");
    ASSERT_EQ(newest.version(), 3);
    // Behind by one, the overlay is offered version 3; once it is at 3 the button goes.
    editor.changeOverlay(id, "Version", [](Overlay& overlay) { overlay.version = 2; });
    ASSERT_NE(button("Update to Version 3"), nullptr);
    editor.changeOverlay(id, "Version", [](Overlay& overlay) { overlay.version = 3; });
    EXPECT_EQ(button("Update to Version"), nullptr);
    // Stock playbooks answer for every version and are never updated.
    EXPECT_EQ(OverlayInspector::newerVersion(Overlay{.playbook = "stock.hook", .version = 0}), std::nullopt);
    EXPECT_EQ(OverlayInspector::newerVersion(Overlay{.playbook = "gone", .version = 0}), std::nullopt);
}

TEST_F(OverlayInspectorTest, AVersionSavedInThePlaybookEditorIsOfferedAtOnce) {
    view->show();
    ASSERT_EQ(button("Update to Version"), nullptr);
    const std::optional<Book> book = Playbooks::find("test.card");
    ASSERT_TRUE(book);
    // Opened on the book already in the library, so that saving adds version 2 of it and not a new
    // playbook.
    PlaybookEditor sheet(editor, book, CloseSheet{[] {}});
    for (QPushButton* each : sheet.findChildren<QPushButton*>())
        if (each->text() == "Save to Library") each->click();
    ASSERT_EQ(Playbooks::find("test.card")->version(), 2);
    // Word of the library reaches the inspector through the event loop, with nothing else changed.
    QCoreApplication::processEvents();
    EXPECT_NE(button("Update to Version 2"), nullptr);
    // Saving to the library is no change of the project, so there is nothing to undo.
    EXPECT_TRUE(steps().empty());
}

TEST_F(OverlayInspectorTest, TypedTextIsLiveUntilDoneAndColoursSettleAsOneStep) {
    auto* words = formControl<QLineEdit>(*view, "Words");
    words->setFocus();
    words->clear();
    QTest::keyClicks(words, "abc");
    // The value is stored under the parameter's key, "title", not under the label "Words". It is
    // in the project after each key pressed, but the step is made only by Return.
    EXPECT_EQ(overlay().values->at("title"), "abc");
    EXPECT_TRUE(steps().empty());
    QTest::keyClick(words, Qt::Key_Return);
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Words"});
    // The field was not made anew by the changes.
    EXPECT_EQ(formControl<QLineEdit>(*view, "Words"), words);

    auto* box = formControl<ColourWell>(*view, "box");
    box->click();
    for (const QColor colour : {QColor(0, 0, 255), QColor(0, 255, 0), QColor(10, 20, 30)})
        box->dialog()->setCurrentColor(colour);
    // The last of the three colours wins: 10, 20, 30 is 0A, 14, 1E in hexadecimal.
    EXPECT_EQ(overlay().values->at("box"), "0A141E");
    // The colour becomes a step only after a pause. At 0.5 s there is still just the step of the
    // words, at 0.8 s the three colours have become one more.
    h.clock.advance(0.5);
    EXPECT_EQ(steps().size(), 1u);
    h.clock.advance(0.3);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Change Words", "Change box"}));
    box->dialog()->close();
}

TEST_F(OverlayInspectorTest, WithoutABookOnlyTheOverlaysOwnRowsRemain) {
    // No library playbook has this id, so there are no parameters to make rows from and nothing to
    // edit.
    editor.changeOverlay(id, "Gone", [](Overlay& overlay) { overlay.playbook = "gone"; });
    EXPECT_EQ(labels(), (QStringList{"Length", "Stretch to Length", "Silence the Video Under It"}));
    EXPECT_EQ(button("Edit Playbook…"), nullptr);
    button("Remove")->click();
    EXPECT_TRUE(video().look->overlays.empty());
    EXPECT_EQ(steps().back(), "Remove Overlay");
}

TEST_F(OverlayInspectorTest, AGeneratedCutShowsItsLengthAndIsRemovedByPick) {
    // As in other length texts, seconds or clock is decided before rounding, so 59.96 reads "60.0
    // s" and only 60 reads "1:00".
    const std::pair<double, const char*> lengths[] = {{59.94, "59.9 s"}, {59.96, "60.0 s"}, {60, "1:00"}};
    for (const auto& [length, text] : lengths) {
        editor.apply([length](Project& project) {
            Cut& cut = project.videos[0].cuts[0];
            cut.generator = Generator{.playbook = "stock.generator.title", .version = 1};
            // Set from the start, so that the length is exact wherever the cut begins.
            cut.end = cut.start + length;
        });
        // Made anew in each round, after the change, and gone at the end of it.
        GeneratorInspector generator(editor, video().cuts[0].id);
        EXPECT_NE(generator.findChild<QLabel*>(), nullptr);
        bool found = false;
        for (const QLabel* label : generator.findChildren<QLabel*>()) found = found || label->text() == text;
        EXPECT_TRUE(found) << text;
    }
    GeneratorInspector generator(editor, video().cuts[0].id);
    // The cut has no values of its own, so the field shows the playbook's default, which is the
    // word "Title" too.
    EXPECT_EQ(formControl<QLineEdit>(generator, "Title")->text(), "Title");
    // Copied now, as the cut is gone from the video after the click.
    const Uuid cut = video().cuts[0].id;
    for (auto* each : generator.findChildren<QPushButton*>())
        if (each->text() == "Remove") each->click();
    EXPECT_FALSE(video().indexOf(cut));
    EXPECT_EQ(steps().back(), "Remove Cut");
}

}  // namespace
}  // namespace tarvi

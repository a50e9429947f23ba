#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QTest>

#include "FormRows.h"
#include "app/Editor/LookEditorTest.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/FocusRing.h"
#include "app/Window/Inspector/CaptionsTab.h"
#include "app/Window/Inspector/StyleGallery.h"
#include "app/Window/Inspector/StylePicker.h"
#include "app/Window/Inspector/StylePresets.h"
#include "app/Window/Inspector/StyleSection.h"

namespace tarvi {
namespace {

class StyleSectionTest : public LookEditorTest {
protected:
    std::unique_ptr<StyleSection> section() const { return std::make_unique<StyleSection>(editor, video().id); }
    static void unfold(InspectorSection& section) {
        if (section.folded()) QTest::mouseClick(section.header(), Qt::LeftButton);
    }
    static std::vector<std::string> ids(const std::vector<StylePicker::Choice>& choices) {
        std::vector<std::string> found;
        for (const auto& choice : choices) found.push_back(choice.id);
        return found;
    }
    static void type(DraggedNumber& number, const QString& text) {
        QTest::mouseClick(&number, Qt::LeftButton, {}, QPoint(20, 9));
        number.field()->setText(text);
        QTest::keyClick(number.field(), Qt::Key_Return);
    }
};

TEST_F(StyleSectionTest, AdjustFieldsWriteTheScopesStyle) {
    auto shown = section();
    unfold(shown->adjust());
    // Pop sets a height; a video style that unsets nothing still shows it.
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(*shown, "Height")->displayed(), *CaptionStyle::pop().y);
    EXPECT_EQ(formControl<QComboBox>(*shown, "Goes Out")->currentText(), "None");
    choose(*formControl<QComboBox>(*shown, "Goes Out"), "Fade");
    EXPECT_EQ(look().captions.style->exit, "fade");

    auto* capitals = formControl<QCheckBox>(*shown, "Capitals");
    capitals->click();
    capitals->click();
    EXPECT_EQ(look().captions.style->upper, false);

    editor.setCaptionStyle(false, [](CaptionStyle& style) { style.size = 50; });
    choose(shown->scope(), "Every Video");
    type(formControl<SliderRow>(*shown, "Size")->number(), "120");
    EXPECT_EQ(editor.project().captionStyle->size, 120);
    EXPECT_EQ(look().captions.style->size, 50);
    // The fields show the style the video is drawn with.
    EXPECT_DOUBLE_EQ(formControl<SliderRow>(*shown, "Size")->displayed(), 50);
    EXPECT_EQ(steps(), std::vector<std::string>(5, "Change Caption Style"));
}

TEST_F(StyleSectionTest, TheCaptionsSwitchShowsWhatThePlayerDraws) {
    editor.apply([this](Project& project) {
        project.transcripts[source(0)] = Transcript{.lines = {Line{.start = 0.5, .end = 3, .text = "hello there"}}};
    });
    h.finishAll();
    // A video with no look of its own is drawn with its captions.
    ASSERT_FALSE(video().look);
    ASSERT_FALSE(plan()->cues.empty());
    auto shown = section();
    QCheckBox& captions = shown->captionsSwitch();
    EXPECT_TRUE(captions.isChecked());

    captions.click();
    h.finishAll();
    EXPECT_TRUE(plan()->cues.empty());
    EXPECT_FALSE(captions.isChecked());
    captions.click();
    h.finishAll();
    EXPECT_FALSE(plan()->cues.empty());
    EXPECT_TRUE(captions.isChecked());
}

TEST_F(StyleSectionTest, SavingUnderANameOpensAFieldFirst) {
    auto shown = section();
    unfold(shown->adjust());
    QPushButton* save = nullptr;
    for (auto* button : shown->findChildren<QPushButton*>())
        if (button->text() == "Save as a New Style…") save = button;
    ASSERT_NE(save, nullptr);
    save->click();
    QLineEdit* name = shown->findChild<QLineEdit*>();
    ASSERT_FALSE(name->isHidden());
    EXPECT_EQ(name->placeholderText(), "Name");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(name->isHidden());
    EXPECT_TRUE(editor.project().styles.empty());
    save->click();
    QTest::keyClicks(name, "My Style");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(editor.project().styles.size(), 1u);
    EXPECT_EQ(editor.project().styles.front().id, "my-style");
    EXPECT_EQ(look().captions.style->base, "my-style");
}

TEST_F(StyleSectionTest, GalleryPresetsPreferTheProjectForBuiltInIdsAndTheLibraryElsewhere) {
    const std::vector<CaptionStyle> library{{.id = "mine", .size = 1}, {.id = "bold", .size = 2}};
    const std::vector<CaptionStyle> saved{{.id = "bold", .size = 3}, {.id = "mine", .size = 4}, {.size = 5}, {.size = 6}};
    const auto presets = galleryPresets(library, saved);
    ASSERT_EQ(presets.size(), 7u);
    EXPECT_EQ(presets[2], saved[0]);
    EXPECT_EQ(presets[5], library[0]);
    // Styles without an id count as one id.
    EXPECT_EQ(presets[6], saved[2]);
}

TEST_F(StyleSectionTest, ChoicesAndTheCurrentOneFollowTheScope) {
    auto shown = section();
    StylePicker& picker = shown->picker();
    EXPECT_EQ(ids(picker.choices()), (std::vector<std::string>{"", "pop", "clean", "bold", "story", "boxed"}));
    EXPECT_EQ(picker.current().name, "As the Project");
    EXPECT_EQ(picker.chosen(), "");
    choose(shown->scope(), "Every Video");
    EXPECT_EQ(ids(picker.choices()).front(), "pop");
    EXPECT_EQ(picker.current().name, "Pop");

    choose(shown->scope(), "This Video");
    picker.pick("bold");
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Caption Style"});
    EXPECT_EQ(look().captions.style, CaptionStyle{.base = "bold"});
    EXPECT_EQ(picker.current().name, "Bold Keyword");
    picker.pick("");
    EXPECT_EQ(look().captions.style, std::nullopt);
    EXPECT_EQ(picker.chosen(), "");
}

TEST_F(StyleSectionTest, TheSampleKeepsTheWordsThatFit) {
    const std::pair<const char*, const char*> cases[] = {
        {"we definitely can go", "we can go"}, {"extraordinarily long", "extraordinarily"}, {"", "Captions"},
        {"  a  b ", "a b"}, {"héllo wörld again", "héllo wörld"},
    };
    for (const auto& [text, sample] : cases) EXPECT_EQ(StylePicker::sampleOf(text), sample) << text;
}

// A captioned first cut, so every style draws a frame of its own.
class StyleGalleryTest : public StyleSectionTest {
protected:
    StyleGalleryTest() {
        editor.apply([this](Project& project) {
            project.transcripts[source(0)] = Transcript{.lines = {Line{.start = 0.5, .end = 3, .text = "hello there"}}};
        });
    }
    // The section shown with the keys, its gallery open and drawn.
    StyleGallery& shownGallery(StyleSection& shown) {
        shown.resize(300, 700);
        shown.show();
        giveKeysTo(shown);
        return openGallery(shown.picker());
    }
    StyleGallery& openGallery(StylePicker& picker) {
        picker.setOpen(true);
        StyleGallery* gallery = picker.gallery();
        EXPECT_TRUE(waitFor([gallery] { return !gallery->drawing(); }));
        return *gallery;
    }
};

TEST_F(StyleGalleryTest, ColumnsFollowTheFramesShape) {
    auto shown = section();
    StyleGallery& gallery = openGallery(shown->picker());
    EXPECT_EQ(gallery.columns(), 3);
    editor.setAspect(Video::Aspect::square);
    EXPECT_EQ(gallery.columns(), 2);
    shown->picker().setOpen(false);
}

TEST_F(StyleGalleryTest, APictureStaysWithTheChoiceItWasDrawnFor) {
    editor.apply([](Project& project) { project.styles = {CaptionStyle{.id = "later", .name = "Later", .size = 40}}; });
    auto shown = section();
    StylePicker& picker = shown->picker();
    StyleGallery& gallery = openGallery(picker);
    ASSERT_TRUE(gallery.worded());
    const QImage pop = gallery.pictureOf(1);
    const QImage clean = gallery.pictureOf(2);
    const QImage later = gallery.pictureOf(6);
    ASSERT_FALSE(pop.isNull());
    ASSERT_NE(pop, clean);

    // "As the Project" leaves the top: every later choice moves up one place with its picture.
    choose(shown->scope(), "Every Video");
    EXPECT_EQ(gallery.pictureOf(0), pop);
    EXPECT_EQ(gallery.pictureOf(1), clean);

    // A saved style lands before "later": it has no picture, and "later" keeps its own.
    choose(shown->scope(), "This Video");
    editor.savePreset(CaptionStyle{.size = 60}, "Mine");
    ASSERT_EQ(ids(picker.choices())[6], "mine");
    EXPECT_TRUE(gallery.pictureOf(6).isNull());
    EXPECT_EQ(gallery.pictureOf(7), later);
    picker.setOpen(false);
}

TEST_F(StyleGalleryTest, OnlyCellsInViewArePaintedAndAPlayheadMoveDrawsNothing) {
    auto shown = section();
    shown->resize(300, 500);
    shown->show();
    StylePicker& picker = shown->picker();
    StyleGallery& gallery = openGallery(picker);
    gallery.resize(276, gallery.heightForWidth(276));
    QPixmap target(gallery.size());
    gallery.render(&target, {}, QRegion(gallery.cell(0)));
    EXPECT_EQ(gallery.painted(), 1u);
    gallery.render(&target);
    EXPECT_EQ(gallery.painted(), picker.choices().size());
    editor.playback().seek(2);
    EXPECT_FALSE(gallery.drawing());
    picker.setOpen(false);
}

TEST_F(StyleGalleryTest, TheKeysMoveAHighlightReturnAppliesItAndEscapeLeaves) {
    // In the captions tab, which scrolls as a whole, on a pane as short as a laptop's: too short
    // for the whole gallery, tall enough for a row of it.
    CaptionsTab tab(editor);
    tab.resize(300, 330);
    tab.show();
    giveKeysTo(tab);
    StyleSection& shown = *tab.styleSection();
    StylePicker& picker = shown.picker();
    StyleGallery& gallery = openGallery(picker);
    const std::vector<std::string> offered = ids(picker.choices());
    ASSERT_GE(offered.size(), 6u);
    ASSERT_EQ(gallery.columns(), 3);
    QApplication::processEvents();
    ASSERT_LT(FocusRing::frameOf(gallery).height(), gallery.height());
    ASSERT_GT(FocusRing::frameOf(gallery).height(), gallery.shownArea(0).height());

    // The keys come to the marked style: "As the Project" first.
    gallery.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(gallery.highlighted(), 0u);
    const struct {
        int key;
        std::size_t to;
    } walk[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 4}, {Qt::Key_Left, 3}, {Qt::Key_Up, 0},
                {Qt::Key_Up, 0},    {Qt::Key_End, offered.size() - 1}, {Qt::Key_Home, 0}, {Qt::Key_Right, 1},
                // Home scrolled the grid's top to the top of the tab: both rows show, a page.
                {Qt::Key_PageDown, 5}, {Qt::Key_PageUp, 0}, {Qt::Key_Right, 1}};
    // The ring that shows the gallery has the keys lies over the edges of what shows of it, this wide.
    constexpr int kRingWidth = 2;
    for (const auto& [key, to] : walk) {
        QTest::keyClick(&gallery, static_cast<Qt::Key>(key));
        EXPECT_EQ(gallery.highlighted(), to) << QKeySequence(key).toString().toStdString();
        // The highlighted cell is brought wholly into view, clear of the ring.
        const QRect clear = FocusRing::frameOf(gallery).adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
        const QRect cell = gallery.cell(to);
        EXPECT_TRUE(clear.contains(QRect(gallery.mapTo(gallery.window(), cell.topLeft()), cell.size())))
            << QKeySequence(key).toString().toStdString();
    }
    // Moving the highlight applies nothing; Return applies the highlighted style, as a click does.
    EXPECT_EQ(picker.chosen(), "");
    QTest::keyClick(&gallery, Qt::Key_Return);
    EXPECT_EQ(picker.chosen(), offered[1]);
    EXPECT_EQ(look().captions.style->base, offered[1]);
    EXPECT_EQ(gallery.highlighted(), 1u);

    // The window leaves Escape to the gallery, which gives the keys back to its header.
    const QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(FocusedKeys::uses(&gallery, escape));
    QTest::keyClick(&gallery, Qt::Key_Escape);
    EXPECT_FALSE(gallery.hasFocus());
    // The header: the one other control of the picker.
    EXPECT_TRUE(picker.isAncestorOf(QApplication::focusWidget())) << "the keys left the picker";
    picker.setOpen(false);
}

TEST_F(StyleGalleryTest, TheHighlightIsDrawnOnlyWhileTheGalleryHasTheKeys) {
    auto shown = section();
    StyleGallery& gallery = shownGallery(*shown);
    StylePicker& picker = shown->picker();
    gallery.resize(276, gallery.heightForWidth(276));
    const auto drawn = [&gallery] {
        QImage picture(gallery.size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        gallery.render(&picture);
        return picture.copy(gallery.cell(2));
    };
    const QImage before = drawn();
    gallery.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&gallery, Qt::Key_Right);
    QTest::keyClick(&gallery, Qt::Key_Right);
    ASSERT_EQ(gallery.highlighted(), 2u);
    EXPECT_NE(drawn(), before) << "the highlighted cell looks as it did";
    gallery.clearFocus();
    EXPECT_EQ(drawn(), before);
    picker.setOpen(false);
}

}  // namespace
}  // namespace tarvi

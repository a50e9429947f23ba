#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/ClipInspector.h"
#include "app/Window/Inspector/FootageSection.h"
#include "app/Window/Inspector/FormValue.h"
#include "app/Window/Inspector/SourceInspector.h"
#include "tests/app/Window/Inspector/FormRows.h"

namespace tarvi {
namespace {

const QString spaced = QStringLiteral("2024-05-11 14-03-22.mp4");
const QString unspaced = QStringLiteral("IMG_4821.MOV");
const QString longName = QStringLiteral("The whole afternoon of building the pallet house with the dog in the frame, "
                                        "uncut and unedited, part one of three.mp4");

// A project whose first source, clip and first video's first cut come from a file of this name;
// the clip is named with spaces too.
Project fromFile(const QString& name) {
    Project project = smallProject();
    project.sources.at(0).path = "/footage/" + name.toStdString();
    project.clips.at(0).name = "Pallets, day one";
    project.videos.at(0).cuts.at(0) = Cut{.source = project.sources.at(0).id, .start = 1, .end = 4};
    return project;
}

// The row's value as the view draws it, with the pane `width` points wide.
FormValue* shownValue(QWidget& view, const QString& label, int width) {
    view.resize(width, 600);
    view.show();
    QApplication::processEvents();
    return qobject_cast<FormValue*>(formField(view, label));
}

// The tooltip a rest of the pointer over the value brings up; empty when none.
QString restingTip(FormValue& value) {
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, QPoint(4, 4), value.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&value, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(FormValue, RowsShowTheirWholeValueOnOneLineWhereverItFits) {
    for (const QString& name : {spaced, unspaced}) {
        EditorHarness harness(fromFile(name));
        Editor& editor = *harness.editor;
        ClipInspector clip(editor, editor.project().clips.at(0).id);
        FootageSection footage(editor, editor.project().videos.at(0).cuts.at(0).id);
        SourceInspector source(editor, editor.project().sources.at(0).id);
        const std::tuple<QWidget*, const char*, QString> rows[] = {
            {&clip, "Source", name}, {&footage, "Source", name}, {&footage, "Clip", "Pallets, day one · C01"}, {&source, "File", name}};
        for (const auto& [view, label, value] : rows) {
            FormValue* shown = shownValue(*view, QString::fromUtf8(label), 320);
            ASSERT_TRUE(shown) << label;
            EXPECT_EQ(shown->shownText(), value) << label;
            EXPECT_GE(shown->height(), shown->fontMetrics().height()) << label;
            EXPECT_TRUE(restingTip(*shown).isEmpty()) << label;
        }
    }
}

TEST(FormValue, ALongValueIsCutAtItsEndWithTheWholeAsItsTip) {
    EditorHarness harness(fromFile(longName));
    Editor& editor = *harness.editor;
    ClipInspector clip(editor, editor.project().clips.at(0).id);
    FormValue* shown = shownValue(clip, QStringLiteral("Source"), 320);
    ASSERT_TRUE(shown);
    const QString cut = shown->shownText();
    EXPECT_TRUE(cut.startsWith(QStringLiteral("The whole afternoon")) && cut.endsWith(u'…')) << cut.toStdString();
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(cut), shown->width());
    EXPECT_EQ(restingTip(*shown), longName);
    // The pane asks no more room of the window for it.
    EXPECT_LE(clip.minimumSizeHint().width(), 320);

    shown = shownValue(clip, QStringLiteral("Source"), 1400);
    EXPECT_EQ(shown->shownText(), longName);
}

TEST(FormValue, AValueOfMegabytesLaysOutOnlyItsStart) {
    // One letter under two hundred thousand combining accents: one character to count, seconds
    // to shape.
    const QString heavy = QStringLiteral("e") + QString(200'000, QChar(0x0301)) + QStringLiteral(".mp4");
    EditorHarness harness(fromFile(heavy));
    Editor& editor = *harness.editor;
    ClipInspector clip(editor, editor.project().clips.at(0).id);
    FormValue* shown = shownValue(clip, QStringLiteral("Source"), 320);
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->text().size(), 2'000);
    EXPECT_TRUE(shown->text().startsWith(u'e'));
}

TEST(FormValue, AValueIsPlainTextNeverMarkup) {
    FormValue value(QStringLiteral("<b>clip</b> & friends.mp4"));
    value.resize(400, 20);
    EXPECT_EQ(value.textFormat(), Qt::PlainText);
    EXPECT_EQ(value.shownText(), "<b>clip</b> & friends.mp4");
}

}  // namespace
}  // namespace tarvi

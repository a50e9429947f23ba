/*
 * Checks how long texts are cut before they are laid out. A text is cut after a number of
 * characters, and a single character piled with combining marks is cut as well, so the work stays
 * small for any input. The editable form and the elided label rest on the same cut.
 */
#include <gtest/gtest.h>

#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/ShapedText.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

// A combining mark: it joins the letter before it and adds no character of its own.
const QChar acute(0x0301);

TEST(ShapedText, RealTextsShowWholeUpToTheCharacterBound) {
    const QString flags = QStringLiteral("🇫🇮🇫🇮🇫🇮");  // three characters of four units each
    // This is one character of 1,500,001 units, so the bound of 1,000 characters alone would let
    // it through. The letter and 61 marks remain, 62 units, and then the ellipsis.
    const QString marked = u'e' + QString(1'500'000, acute);
    const struct {
        const char* name;
        QString text;
        std::size_t most;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("Launch day"), 1'000, QStringLiteral("Launch day")},
        {"a thousand characters", QString(1'000, u'a'), 1'000, QString(1'000, u'a')},
        {"one more", QString(1'001, u'a'), 1'000, QString(1'000, u'a') + u'…'},
        {"flags whole", flags, 3, flags},
        {"flags cut", flags, 2, QStringLiteral("🇫🇮🇫🇮…")},
        {"a letter under a million and a half marks", marked, 1'000, u'e' + QString(61, acute) + u'…'},
        {"the same after a word", QStringLiteral("Go ") + marked, 1'000, QStringLiteral("Go e") + QString(61, acute) + u'…'},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(ShapedText::prefix(each.text, each.most), each.shown);
        // The same text as UTF-8 must give the same cut, though its lengths in bytes differ.
        EXPECT_EQ(ShapedText::prefix(each.text.toStdString(), each.most), each.shown);
    }
}

TEST(ShapedText, AnEditableFieldTellsAnUntouchedCutFromAnEdit) {
    const ShapedText::Editable whole("Launch day");
    EXPECT_EQ(whole.shown(), "Launch day");
    // The field holds just what was shown, yet nothing was cut, so this is no untouched cut.
    EXPECT_FALSE(whole.untouchedCut(QStringLiteral("Launch day")));

    const ShapedText::Editable cut((u'e' + QString(100, acute)).toStdString());
    EXPECT_EQ(cut.shown(), u'e' + QString(61, acute) + u'…');
    EXPECT_TRUE(cut.untouchedCut(cut.shown()));
    EXPECT_FALSE(cut.untouchedCut(QStringLiteral("Launch day")));
}

TEST(ElidedLabel, KeepsItsWholeTextButLaysOutOnlyItsStart) {
    const QString marked = u'e' + QString(1'500'000, acute);
    ElidedLabel label(marked, Theme::font(), Theme::text(), Qt::ElideRight);
    // The marks stack over a single letter, so at this width the cut comes from the bound and not
    // from a lack of room.
    label.resize(2'000, 20);
    EXPECT_EQ(label.text(), marked);
    EXPECT_EQ(label.shownText(), u'e' + QString(61, acute) + u'…');
}

}  // namespace
}  // namespace tarvi

/*
 * Builds a panel for one idea from top to bottom: title, hook, reason, a line of details, the
 * instruction and the buttons. Parts the idea lacks are left out rather than shown blank. The card
 * keeps its own copy of the idea and hands that copy to the editor when a button or a shape in the
 * menu is chosen. The details are worked out once, from the project as it is when the card is
 * built.
 */
#include "app/Window/Browser/IdeaCard.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Controls/AspectLabel.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"
#include "core/AI/KitId.h"

namespace tarvi {

namespace {

constexpr int rowSpacing = 6;
constexpr int hookSymbol = 8;
// A cut that starts this little before a clip still counts as the clip's.
constexpr double startSlack = 0.01;

const std::array<Video::Aspect, 4> aspects{Video::Aspect::vertical, Video::Aspect::horizontal, Video::Aspect::square,
                                           Video::Aspect::portrait};

}  // namespace

// Joins its pieces with dots: the number of cuts and the clips they come from, the length and, if
// known, the run that made the idea.
QString IdeaCard::details(const Idea& idea, const Project& project) {
    std::vector<std::string> tags;
    for (const Cut& cut : idea.cuts) {
        // A cut belongs to the first clip of its source that contains the cut's start; where the
        // cut ends does not matter. For a clip from 10 to 20, a cut at 9.995 counts, as 10 is
        // below 10.005, but one at 9.98 does not, nor one at 20. A cut that matches no clip still
        // counts in the number of cuts.
        const auto clip = std::ranges::find_if(project.clips, [&](const Clip& clip) {
            return clip.source == cut.source && clip.start <= cut.start + startSlack && clip.end > cut.start;
        });
        if (clip == project.clips.end()) continue;
        std::string tag = clip->tag();
        // Several cuts from one clip name it once, in the order the clips first appear.
        if (std::ranges::find(tags, tag) == tags.end()) tags.push_back(std::move(tag));
    }
    const std::size_t count = idea.cuts.size();
    std::string first = std::to_string(count) + (count == 1 ? " cut" : " cuts");
    // Three cuts from two clips read "3 cuts from" and the two tags with a comma between; with no
    // tags the text stops at "3 cuts".
    for (std::size_t index = 0; index < tags.size(); ++index) first += (index == 0 ? " from " : ", ") + tags[index];
    const double length = idea.length();
    // Below a minute the length is given in tenths, so 12.34 becomes "12.3 s"; from 60 on it is
    // written as a clock time.
    QStringList pieces{QString::fromStdString(first),
                       length < 60 ? QString::number(length, 'f', 1) + QStringLiteral(" s")
                                   : QString::fromStdString(Timecode::clock(length))};
    if (idea.run) pieces.push_back(QString::fromStdString(idea.run->said(KitId::ideas)));
    return pieces.join(QStringLiteral(" · "));
}

IdeaCard::IdeaCard(Editor& editor, Idea idea, QWidget* parent)
    : RaisedPanel(false, parent), editor_(editor), idea_(std::move(idea)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(rowSpacing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    titleRow->addWidget(pageLabel(ShapedText::prefix(idea_.title), semibold(Theme::font()), Theme::text(), true), 1,
                        Qt::AlignTop);
    if (idea_.format) titleRow->addWidget(new Badge(ShapedText::prefix(*idea_.format), 6), 0, Qt::AlignTop);
    column->addLayout(titleRow);

    if (!idea_.hook.empty()) {
        auto* hook = new QHBoxLayout;
        hook->setSpacing(4);
        auto* symbol = new QLabel;
        symbol->setPixmap(SymbolIcons::icon(u"play.fill", hookSymbol + 2, Theme::text()).pixmap(hookSymbol + 2));
        hook->addWidget(symbol, 0, Qt::AlignTop);
        hook->addWidget(pageLabel(ShapedText::prefix(idea_.hook, ShapedText::wrappedCharacters), Theme::font(), Theme::text(), true), 1);
        column->addLayout(hook);
    }
    if (!idea_.why.empty())
        column->addWidget(pageLabel(ShapedText::prefix(idea_.why, ShapedText::wrappedCharacters), Theme::font(), Theme::secondary(), true));
    column->addWidget(pageLabel(details(idea_, editor_.project()), Theme::small(), Theme::tertiary(), true));
    if (idea_.instruction) {
        QLabel* asked = pageLabel(QStringLiteral("Asked: ") + QString::fromStdString(*idea_.instruction),
                                  Theme::small(), Theme::tertiary(), true);
        // At most two lines.
        asked->setMaximumHeight(2 * asked->fontMetrics().lineSpacing());
        column->addWidget(asked);
    }

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 2, 0, 0);
    make_ = new QToolButton;
    make_->setText(QStringLiteral("Make Video"));
    make_->setFont(Theme::small());
    // The button has two parts: its face emits clicked and makes the video at once, while the
    // arrow opens the menu of shapes.
    make_->setPopupMode(QToolButton::MenuButtonPopup);
    const Video::Aspect last = editor_.lastAspect();
    make_->setToolTip(QStringLiteral("Makes it ") + aspectLabel(last) +
                      QStringLiteral(", as the last video; the arrow makes it another shape"));
    // setMenu() does not take ownership, so the menu is given the button as its parent to be
    // deleted with it.
    auto* shapes = new QMenu(make_);
    for (const Video::Aspect aspect : aspects)
        shapes->addAction(QStringLiteral("Make as ") + aspectLabel(aspect), this,
                          [this, aspect] { editor_.makeVideo(idea_, aspect); });
    make_->setMenu(shapes);
    // The last aspect is asked for at the click, so a video made since the card was built is taken
    // into account.
    connect(make_, &QToolButton::clicked, this, [this] { editor_.makeVideo(idea_, editor_.lastAspect()); });
    actions->addWidget(make_);
    auto* throwAway = new QPushButton(QStringLiteral("Throw Away"));
    throwAway->setFlat(true);
    throwAway->setFont(Theme::small());
    connect(throwAway, &QPushButton::clicked, this, [this] { editor_.throwAway(idea_); });
    actions->addWidget(throwAway);
    actions->addStretch(1);
    column->addLayout(actions);
}

}  // namespace tarvi

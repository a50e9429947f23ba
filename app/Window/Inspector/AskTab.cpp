/*
 * Builds the tab where a request is typed and handed to one of three actions, and keeps it in line
 * with the editor. The request lives in the editor: typing stores it there, and refresh() reads it
 * back together with the project, the open video, the sidebar and the picked clips. refresh() sets
 * everything that depends on these from scratch, so any of the connected signals can trigger it in
 * any order. The shape of the videos is the exception: the tab holds it and changes it through
 * setAspect(), from the menu or when the tab is shown.
 */
#include "app/Window/Inspector/AskTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Browser/RaisedPanel.h"
#include "app/Window/Controls/AspectLabel.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/GrowingField.h"
#include "app/Window/Controls/MenuButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/ActionRow.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int leastRequestLines = 2;
constexpr int mostRequestLines = 6;
constexpr int chipSymbol = 11;

// Takes the length from the view, so the bytes need no terminating zero; they are read as UTF-8.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// The source the sidebar shows alone, when it shows one.
const std::optional<Uuid>& sidebarSource(const Editor& editor) {
    // The function returns a reference, so the empty answer has to outlive the call. Otherwise the
    // reference points into the editor's own sidebar pick and is good only while that stays as it
    // is.
    static const std::optional<Uuid> none;
    const SidebarPick& pick = editor.sidebar();
    return pick.kind == SidebarPick::Kind::source ? pick.source : none;
}

// A short text with a symbol on a capsule of the raised colour.
class Chip : public QWidget {
public:
    // The layout makes the chip the label's parent. refresh() relies on this when it sets the
    // tooltip through the label's parentWidget().
    explicit Chip(ElidedLabel* label) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 2, 6, 2);
        row->setSpacing(4);
        auto* symbol = new QLabel;
        symbol->setPixmap(SymbolIcons::icon(u"square.stack", chipSymbol, Theme::secondary()).pixmap(chipSymbol));
        row->addWidget(symbol);
        row->addWidget(label, 1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::raised());
        // Half the height as radius makes the ends full half circles: a chip 20 high gets a radius
        // of 10.
        const double round = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), round, round);
    }
};

}  // namespace

// The widgets start without a parent and get one from the layouts they are added to. The actions
// read the request and the shape when they are pressed, not when they are built, so they use the
// latest values.
AskTab::AskTab(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      request_(new GrowingField(QStringLiteral("What to look for, or nothing for the best of it"), leastRequestLines,
                                mostRequestLines, false)),
      scope_(new ElidedLabel(QString(), Theme::small(), Theme::secondary(), Qt::ElideMiddle)),
      aspectMenu_(new MenuButton),
      findIdeas_(new ActionRow(
          QStringLiteral("Find Ideas"), QStringLiteral("Copy Prompt for “Ideas”"),
          [this] { editor_.findIdeas(editor_.asking(), aspect_); },
          [this] { editor_.copyPrompt(KitId::ideas, scopeTags(editor_), editor_.asking().toStdString()); })),
      makeVideo_(new ActionRow(
          QStringLiteral("Make Video"), QStringLiteral("Copy Prompt for “Cut to Instruction”"),
          [this] { editor_.cutToInstruction(editor_.asking(), aspect_); },
          [this] { editor_.copyPrompt(KitId::cutToInstruction, scopeTags(editor_), editor_.asking().toStdString()); })),
      revise_(new ActionRow(
          QString(), QStringLiteral("Copy Prompt for “Revise Cuts”"), [this] { editor_.reviseCuts(editor_.asking()); },
          [this] {
              // The open video is looked up at the press, and nothing is copied when there is
              // none.
              if (const Video* open = editor_.video())
                  editor_.copyPrompt(KitId::reviseCuts, open->tag(), editor_.asking().toStdString());
          })),
      ideas_(new QPushButton) {
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the area; with the horizontal bar off, anything wider
    // could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes to the controls in it, not to the area round them.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(14);
    scroll->setWidget(content);

    auto* composer = new RaisedPanel(true);
    auto* composed = new QVBoxLayout(composer);
    composed->setContentsMargins(RaisedPanel::padding, RaisedPanel::padding, RaisedPanel::padding, RaisedPanel::padding);
    composed->setSpacing(8);
    request_->setAccessibleName(QStringLiteral("Ask"));
    request_->setFont(Theme::font());
    request_->setFrameShape(QFrame::NoFrame);
    QPalette plain = request_->palette();
    // A transparent base lets the panel's own colour show behind the text.
    plain.setColor(QPalette::Base, Qt::transparent);
    plain.setColor(QPalette::PlaceholderText, Theme::tertiary());
    plain.setColor(QPalette::Text, Theme::text());
    request_->setPalette(plain);
    composed->addWidget(request_);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    auto* chip = new Chip(scope_);
    controls->addWidget(chip, 0);
    controls->addSpacing(4);
    controls->addStretch(1);
    aspectMenu_->setAutoRaise(true);
    aspectMenu_->setFont(Theme::small());
    aspectMenu_->setToolTip(QStringLiteral("The shape of the videos it proposes or makes"));
    auto* shapes = new QMenu(aspectMenu_);
    // The choices are made anew each time the menu opens, so the check mark matches aspect_ even
    // after showEvent() has changed it. clear() deletes the old actions, which the menu owns.
    connect(shapes, &QMenu::aboutToShow, this, [this, shapes] {
        shapes->clear();
        shapes->addSection(QStringLiteral("Videos"));
        for (Video::Aspect each : allCases<Video::Aspect>()) {
            QAction* choice = shapes->addAction(aspectLabel(each), this, [this, each] { setAspect(each); });
            choice->setCheckable(true);
            choice->setChecked(each == aspect_);
        }
    });
    aspectMenu_->setMenu(shapes);
    controls->addWidget(aspectMenu_);
    composed->addLayout(controls);
    column->addWidget(composer);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    for (ActionRow* row : {findIdeas_, makeVideo_, revise_}) rows->addWidget(row);
    column->addLayout(rows);

    ideas_->setFlat(true);
    ideas_->setCursor(Qt::PointingHandCursor);
    ideas_->setFont(Theme::font());
    ideas_->setIcon(SymbolIcons::icon(u"lightbulb", 14, Theme::accent()));
    ideas_->setToolTip(QStringLiteral("Show them in the browser"));
    QPalette link = ideas_->palette();
    link.setColor(QPalette::ButtonText, Theme::accent());
    ideas_->setPalette(link);
    connect(ideas_, &QPushButton::clicked, this,
            [this] { editor_.setSidebar(SidebarPick::of(SidebarPick::Kind::ideas)); });
    column->addWidget(ideas_, 0, Qt::AlignLeft);
    column->addStretch(1);

    // A typed change comes back through askingChanged and refresh(), which sets the field's text
    // again. At least one side has to stay silent about text that has not changed, or the two
    // would call each other without end.
    connect(request_, &QPlainTextEdit::textChanged, this, [this] { editor_.setAsking(request_->text()); });
    // The list deduces a single type, so a signal with other parameters needs a connect of its
    // own.
    for (auto signal : {&Editor::askingChanged, &Editor::projectChanged, &Editor::openVideoChanged,
                        &Editor::sidebarChanged, &Editor::pickedClipsChanged})
        connect(&editor_, signal, this, &AskTab::refresh);
    // Sets nothing new in aspect_, but gives the menu button its first text.
    setAspect(aspect_);
    refresh();
}

// Joins the place, the number of clips and, if there are some, the number picked: "Every clip · 12
// · 3 picked". A source the project no longer finds is called "This source".
QString AskTab::scopeName(const Editor& editor) {
    QString place = QStringLiteral("Every clip");
    if (const auto& source = sidebarSource(editor)) {
        const Source* file = editor.project().source(*source);
        place = file ? text(file->name()) : QStringLiteral("This source");
    }
    const std::vector<Clip> scope = editor.ideaScope();
    // Clips rated -1 are not counted, in line with the help text, which says rejected ones are
    // left out.
    const auto counted = std::ranges::count_if(scope, [](const Clip& clip) { return clip.rating != -1; });
    QString name = place + QStringLiteral(" · ") + QString::number(counted);
    const std::size_t given = editor.ideaGiven().size();
    if (given > 0) name += QStringLiteral(" · ") + QString::number(given) + QStringLiteral(" picked");
    return name;
}

QString AskTab::scopeHelp(const Editor& editor) {
    QString help = QStringLiteral(
        "It looks through the clips of the source open in the browser, else every clip, rejected ones left out");
    const std::size_t given = editor.ideaGiven().size();
    if (given > 0) help += QStringLiteral(", starting with the ") + QString::number(given) + QStringLiteral(" you picked");
    return help;
}

// Picked clips come before the sidebar's source, and that before every clip. Two picks give their
// tags joined by a comma and a space; a source that can't be found falls through to "every clip".
std::string AskTab::scopeTags(const Editor& editor) {
    const std::vector<Clip> given = editor.ideaGiven();
    if (!given.empty()) {
        std::string tags;
        for (const Clip& clip : given) tags += (tags.empty() ? "" : ", ") + clip.tag();
        return tags;
    }
    if (const auto& source = sidebarSource(editor))
        if (const Source* file = editor.project().source(*source)) return "the clips of " + file->name();
    return "every clip";
}

// The field and the button's text change together here, so a new shape should be set through this
// method and not by writing aspect_.
void AskTab::setAspect(Video::Aspect aspect) {
    aspect_ = aspect;
    aspectMenu_->setText(text(rawValue(aspect)));
}

void AskTab::refresh() {
    request_->setText(editor_.asking());
    // A request of nothing but spaces counts as empty. It disables making and revising, while
    // finding ideas works without a request.
    const bool hasText = !editor_.asking().trimmed().isEmpty();
    scope_->setText(scopeName(editor_));
    scope_->parentWidget()->setToolTip(scopeHelp(editor_));

    findIdeas_->setAbout(QStringLiteral("Up to three videos worth making, kept in Ideas"));
    makeVideo_->setEnabled(hasText);
    makeVideo_->setAbout(hasText ? QStringLiteral("One video cut to what you asked, then opened")
                                 : QStringLiteral("Say what you want first"));
    const Video* open = editor_.video();
    revise_->setVisible(open != nullptr);
    revise_->setEnabled(hasText);
    // The title is read only with a video open; without one the row is hidden and keeps its old
    // title.
    if (open) revise_->setTitle(QStringLiteral("Revise “") + text(open->title) + QStringLiteral("”"));
    revise_->setAbout(hasText ? QStringLiteral("Its cuts changed to what you asked; your trims stay")
                              : QStringLiteral("Say what to change first"));

    const auto& ideas = editor_.project().ideas;
    // No list of ideas and an empty list both count as 0 and hide the button. One gives "1 idea
    // waiting", three give "3 ideas waiting".
    const std::size_t waiting = ideas ? ideas->size() : 0;
    ideas_->setVisible(waiting > 0);
    ideas_->setText(QString::number(waiting) + (waiting == 1 ? QStringLiteral(" idea") : QStringLiteral(" ideas")) +
                    QStringLiteral(" waiting"));
}

void AskTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the shape chosen in the menu survives those.
    if (event->spontaneous()) return;
    // The shape follows the open video each time the tab comes up.
    const Video* open = editor_.video();
    // Replaces a shape picked earlier, with vertical when no video is open. refresh() leaves the
    // shape alone, so opening another video while the tab is up does not change it.
    setAspect(open ? open->aspect : Video::Aspect::vertical);
}

}  // namespace tarvi

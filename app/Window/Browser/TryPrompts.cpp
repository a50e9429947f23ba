/*
 * Offers a few suggested prompts, filled in with the project's own tags and file names. The choice
 * runs from a stored seed: a change in the editor chooses again with the same seed, and the button
 * for others moves the seed on by one first. Rows are rebuilt only when the chosen texts differ
 * from those shown. A row's text goes to the callback given at construction, while its copy button
 * puts the text on the clipboard and shows a toast.
 */
#include "app/Window/Browser/TryPrompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Browser/ExistingClips.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int promptSpacing = 6;
constexpr int rowPadding = 8;
constexpr double rowRadius = 6;
constexpr double rowOpacity = 0.3;

// Gives what follows the last slash: "a/b.mov" becomes "b.mov". A path without a slash comes back
// whole, and one that ends in a slash gives an empty name.
std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One suggestion on its rounded fill: the text, which takes clicks over its whole area, and the
// copy button.
class SuggestionRow : public QWidget {
public:
    explicit SuggestionRow(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the painter's default pen would draw an outline round the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::faded(Theme::raised(), rowOpacity));
        painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
    }
};

// A wrapping label that acts as a button: a click, or Return or Enter once Tab has given it the
// keys, presses it.
class ClickableText : public QLabel {
public:
    ClickableText(const QString& text, std::function<void()> click) : QLabel(text), click_(std::move(click)) {
        // Left to itself, a QLabel guesses the format, and a file name that looks like markup
        // would be laid out as rich text.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the label but a click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the label, so dragging off it before letting go cancels the
        // click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool presses = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The keypad's Enter carries the keypad modifier, so that one is masked out; with Ctrl,
        // Shift or another modifier the key goes on to QLabel.
        if (!presses || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QLabel::keyPressEvent(event);
            return;
        }
        // A key held down presses once; its repeats are taken and do nothing.
        if (!event->isAutoRepeat()) click_();
    }

private:
    std::function<void()> click_;
};

}  // namespace

// Draws the seed from the system's random source, so the first suggestions differ from one widget
// to the next.
TryPrompts::TryPrompts(Editor& editor, std::function<void(const std::string&)> use, QWidget* parent)
    : TryPrompts(editor, std::move(use), QRandomGenerator::system()->generate64(), parent) {}

// With the seed given, the caller settles where the choice starts.
TryPrompts::TryPrompts(Editor& editor, std::function<void(const std::string&)> use, std::uint64_t seed,
                       QWidget* parent)
    : QWidget(parent), editor_(editor), use_(std::move(use)), seed_(seed) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(promptSpacing);
    auto* header = new QHBoxLayout;
    header->setSpacing(promptSpacing);
    auto* symbol = new QLabel;
    symbol->setPixmap(
        SymbolIcons::icon(u"point.3.connected.trianglepath.dotted", 13, Theme::text()).pixmap(13));
    header->addWidget(symbol);
    header->addWidget(pageLabel(QStringLiteral("Try These Prompts with Your MCP"), semibold(Theme::font()), Theme::text()));
    header->addStretch(1);
    header->addWidget(new IconButton(QStringLiteral("arrow.clockwise"), false, QStringLiteral("Three others"),
                                     [this] { threeOthers(); }));
    column->addLayout(header);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(promptSpacing);
    column->addLayout(rows_);
    // These cover what fill() reads from the editor, the sidebar's pick included.
    for (auto signal : {&Editor::projectChanged, &Editor::pickedClipsChanged, &Editor::heldChanged,
                        &Editor::openVideoChanged, &Editor::sidebarChanged})
        connect(&editor_, signal, this, &TryPrompts::refresh);
    refresh();
}

// Gathers the names a suggestion can use from the editor's present state; a slot stays empty when
// there is nothing for it.
PromptIdeas::Slots TryPrompts::fill(const Editor& editor) {
    const Project& project = editor.project();
    PromptIdeas::Slots filled;
    if (const Video* open = editor.video()) filled.pickedVideo = open->tag();
    const Clip* held = editor.held();
    if (held) filled.pickedClip = held->tag();
    for (const Clip* clip : existingClips(project, editor.pickedClips())) filled.pickedClips.push_back(clip->tag());
    const SidebarPick& sidebar = editor.sidebar();
    // A source picked in the sidebar goes before the source of the held clip; with neither, the
    // slot stays empty.
    const std::optional<Uuid> sourceOfPick =
        sidebar.kind == SidebarPick::Kind::source ? sidebar.source : (held ? std::optional(held->source) : std::nullopt);
    if (sourceOfPick)
        if (const Source* source = project.source(*sourceOfPick)) filled.pickedSource = fileName(source->path);
    for (const Video& video : project.videos) filled.videos.push_back(video.tag());
    // Clips rated -1 are not offered by tag here.
    for (const Clip& clip : project.clips)
        if (clip.rating != -1) filled.clips.push_back(clip.tag());
    for (const Source& source : project.sources) filled.sources.push_back(fileName(source.path));

    // Holds a copy of the clip, because the list it may come from below ends with its block. The
    // held clip goes first, then the first of the idea scope.
    std::optional<Clip> lined = held ? std::optional(*held) : std::nullopt;
    if (!lined) {
        const std::vector<Clip> scope = editor.ideaScope();
        if (!scope.empty()) lined = scope.front();
    }
    if (lined) {
        // The dot keeps longer tags apart: for a clip tagged "c1", "c1.2" matches but "c12.2" does
        // not.
        const std::string head = lined->tag() + ".";
        for (const auto& [id, tag] : project.tags(lined->source))
            if (tag.starts_with(head) && tag.find(".n") == std::string::npos) filled.lines.push_back(tag);
        // Puts the tags in one order whatever order the project lists them in, so the same seed
        // meets the same list. The order is that of text: "c1.10" comes before "c1.2".
        std::sort(filled.lines.begin(), filled.lines.end());
    }
    return filled;
}

// Should the next seed choose the very same texts, refresh() leaves the rows as they are.
void TryPrompts::threeOthers() {
    ++seed_;  // unsigned: the largest seed goes on with 0
    refresh();
}

void TryPrompts::refresh() {
    SeededRandom random(seed_);
    std::vector<std::string> chosen = PromptIdeas::choose(count, fill(editor_), random);
    // Editor signals come often and mostly change no text; leaving early keeps the rows, and with
    // them the keyboard focus. The second test lets the first call through, when no row has been
    // made yet.
    if (chosen == shown_ && !texts_.empty()) return;
    shown_ = std::move(chosen);
    // takeAt() gives null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Gone from sight now; deleted once the click that may have come from it has ended.
            row->hide();
            row->deleteLater();
        }
        delete item;  // the layout handed its item over
    }
    // These point into the rows just given up for deletion, so they are emptied before new ones
    // are added.
    texts_.clear();
    copies_.clear();
    for (const std::string& suggestion : shown_) {
        auto* row = new SuggestionRow;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
        line->setSpacing(promptSpacing);
        const QString text = QString::fromStdString(suggestion);
        // The text is captured by value, since the list it comes from is replaced at the next
        // change.
        auto* label = new ClickableText(text, [this, suggestion] { use_(suggestion); });
        label->setFont(Theme::small());
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Theme::secondary());
        label->setPalette(colours);
        label->setToolTip(QStringLiteral("Put it in the request above, to change before copying"));
        line->addWidget(label, 1, Qt::AlignTop);
        line->addSpacing(4);
        auto* copy = new IconButton(QStringLiteral("doc.on.doc"), false,
                                    QStringLiteral("Copy, for an AI app with Tarvi connected (Settings ▸ MCP)"),
                                    [this, text] {
                                        editor_.ui().copyToClipboard(text);
                                        editor_.setToast(
                                            QStringLiteral("Copied: paste it into an AI app with Tarvi connected"));
                                    });
        line->addWidget(copy, 0, Qt::AlignTop);
        rows_->addWidget(row);
        // Both lists grow together, so one index gives the text and the copy button of the same
        // row.
        texts_.push_back(label);
        copies_.push_back(copy);
    }
}

// The row counts from 0; at() throws std::out_of_range for a row that is not there.
QWidget* TryPrompts::textButton(std::size_t row) const { return texts_.at(row); }

QWidget* TryPrompts::copyButton(std::size_t row) const { return copies_.at(row); }

}  // namespace tarvi

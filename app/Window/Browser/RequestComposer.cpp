/*
 * Edits a request that is held elsewhere and reached through a binding: a change takes a copy of
 * the draft, alters it and sets it back. Typing runs from the text box to the request, while the
 * menu and Clear change the request first and then call refresh() to bring the box into line. The
 * showing_ flag keeps the second path from setting off the first. Both end in showControls(),
 * which matches the buttons to the request.
 */
#include "app/Window/Browser/RequestComposer.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Browser/ExistingClips.h"
#include "app/Window/Browser/PageLabel.h"
#include "app/Window/Controls/MenuButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int composerRowSpacing = 8;
constexpr int iconSide = 13;

QString quoted(const QString& head, const std::string& name) {
    return head + QStringLiteral("“") + QString::fromStdString(name) + QStringLiteral("”");
}

PromptDraft::Item itemOf(const Editor& editor, const Clip& clip) { return {editor.title(clip), clip.tag()}; }

PromptDraft::Item itemOf(const Video& video) { return {video.title, video.tag()}; }

// Spaces and line breaks alone count as blank, so a request of two empty lines can be neither
// cleared nor copied.
bool blank(const std::string& text) {
    return QString::fromStdString(text).trimmed().isEmpty();
}

}  // namespace

RequestComposer::RequestComposer(Editor& editor, Binding<PromptDraft> request, QWidget* parent)
    : RaisedPanel(true, parent), editor_(editor), request_(std::move(request)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(composerRowSpacing);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto* bubble = new QLabel;
    bubble->setPixmap(SymbolIcons::icon(u"text.bubble", 14, Theme::text()).pixmap(14));
    heading->addWidget(bubble);
    heading->addWidget(pageLabel(QStringLiteral("Ask AI"), Theme::title(), Theme::text()));
    heading->addStretch(1);
    column->addLayout(heading);

    text_ = new QPlainTextEdit;
    text_->setFont(Theme::font());
    text_->setFrameShape(QFrame::NoFrame);
    text_->setMinimumHeight(leastText);
    text_->setMaximumHeight(mostText);
    text_->setPlaceholderText(QStringLiteral("What the AI should do, with clips and videos put in by name"));
    // A prompt, not a document: Tab moves on to the next control rather than typing a tab.
    text_->setTabChangesFocus(true);
    // With a transparent base the panel's own fill shows through the text box.
    QPalette colours = text_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::PlaceholderText, Theme::tertiary());
    colours.setColor(QPalette::Text, Theme::text());
    text_->setPalette(colours);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        // The signal also fires when refresh() fills the box; the request is then already right
        // and must not be written back.
        if (showing_) return;
        // The draft is copied whole and only its text replaced, so the rest of what it holds is
        // carried over.
        PromptDraft changed = request_.get();
        changed.text = text_->toPlainText().toStdString();
        request_.set(changed);
        // refresh() is not needed here, since the box already shows what was typed.
        showControls();
    });
    column->addWidget(text_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(composerRowSpacing);
    putIn_ = new MenuButton;
    putIn_->setText(QStringLiteral("Put In"));
    putIn_->setIcon(SymbolIcons::icon(u"plus", iconSide, Theme::text()));
    putIn_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    putIn_->setFont(Theme::small());
    putIn_->setToolTip(QStringLiteral("Put clips or videos into the request by name; Copy Prompt writes them as their tags"));
    auto* menu = new QMenu(putIn_);
    // Filled just before each opening, so the entries match the picks, the held clip and the open
    // video of that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillPutIn(*menu); });
    putIn_->setMenu(menu);
    controls->addWidget(putIn_);
    controls->addStretch(1);
    clear_ = new QPushButton(QStringLiteral("Clear"));
    clear_->setFlat(true);
    clear_->setFont(Theme::small());
    connect(clear_, &QPushButton::clicked, this, [this] {
        // Sets a new draft instead of emptying the text, so nothing else of the old draft stays
        // behind.
        request_.set(PromptDraft(std::string()));
        refresh();
    });
    controls->addWidget(clear_);
    copy_ = new QPushButton(SymbolIcons::icon(u"doc.on.doc", iconSide, Theme::text()), QStringLiteral("Copy Prompt"));
    copy_->setFont(Theme::small());
    connect(copy_, &QPushButton::clicked, this, [this] {
        // The request is read at the click, so what is copied includes the latest typing.
        editor_.ui().copyToClipboard(QString::fromStdString(request_.get().written()));
        editor_.setToast(QStringLiteral("Copied: paste it into an AI app with Tarvi connected"));
    });
    controls->addWidget(copy_);
    column->addLayout(controls);
    // Needs the text box and both buttons, so it runs after all of them are made.
    refresh();
}

// The box is rewritten only when its text differs, because setting the text drops the cursor
// position and the undo history.
void RequestComposer::refresh() {
    const QString text = QString::fromStdString(request_.get().text);
    if (text_->toPlainText() != text) {
        showing_ = true;
        text_->setPlainText(text);
        // Names are put in at the end, so typing goes on after them rather than at the start.
        text_->moveCursor(QTextCursor::End);
        showing_ = false;
    }
    // Runs even when the text was the same: on the first call with an empty request nothing is
    // rewritten, yet Clear must be hidden and Copy Prompt disabled. When the text was rewritten,
    // showing_ kept the signal handler from doing this.
    showControls();
}

// The tooltip of Copy Prompt previews the very text that a click would copy.
void RequestComposer::showControls() {
    const PromptDraft request = request_.get();
    const bool empty = blank(request.text);
    clear_->setVisible(!empty);
    copy_->setEnabled(!empty);
    copy_->setToolTip(empty ? QStringLiteral("Write the request first") : QString::fromStdString(request.written()));
}

// Picked clips take the place of the held clip: the held one is offered only if no picked clip is
// found in the project. The open video, all videos and the clips with a rating of 1 follow
// whatever the picks are.
void RequestComposer::fillPutIn(QMenu& menu) {
    menu.clear();
    std::vector<PromptDraft::Item> picked;
    for (const Clip* clip : existingClips(editor_.project(), editor_.pickedClips()))
        picked.push_back(itemOf(editor_, *clip));
    if (!picked.empty()) {
        // The handlers capture finished items, not pointers to clips or videos, so they do not
        // depend on those objects still being there when an entry is chosen.
        menu.addAction(QStringLiteral("Picked Clips (") + QString::number(picked.size()) + QStringLiteral(")"), this,
                       [this, picked] { put(picked); });
    } else if (const Clip* held = editor_.held()) {
        menu.addAction(quoted(QStringLiteral("Clip "), editor_.title(*held)), this,
                       [this, item = itemOf(editor_, *held)] { put({item}); });
    }
    if (const Video* open = editor_.video())
        menu.addAction(quoted(QStringLiteral("Open Video "), open->title), this,
                       [this, item = itemOf(*open)] { put({item}); });
    menu.addSeparator();
    QMenu* videos = menu.addMenu(QStringLiteral("Videos"));
    for (const Video& video : editor_.project().videos)
        videos->addAction(QString::fromStdString(video.tag() + " " + video.title), this,
                          [this, item = itemOf(video)] { put({item}); });
    QMenu* favourites = menu.addMenu(QStringLiteral("Favourite Clips"));
    for (const Clip& clip : editor_.project().clips)
        if (clip.rating == 1)
            favourites->addAction(QString::fromStdString(clip.tag() + " " + editor_.title(clip)), this,
                                  [this, item = itemOf(editor_, clip)] { put({item}); });
}

// Changes the request behind the box's back, so refresh() must follow to show the names, and it
// leaves the cursor after them.
void RequestComposer::put(const std::vector<PromptDraft::Item>& items) {
    PromptDraft changed = request_.get();
    changed.put(items);
    request_.set(changed);
    refresh();
}

}  // namespace tarvi

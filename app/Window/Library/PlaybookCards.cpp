/*
 * Lists the playbooks of one kind as cards and acts on the one used. A change to the project, the
 * library or the open video leads to rebuild(), at once while the page is visible and otherwise
 * when it is next shown. A rebuild carries old cards over where their items match, so pictures
 * already drawn survive. The page owns the cards while the grid holds bare pointers, so the grid
 * must get its new list before a card is deleted. Between rebuilds the cards only receive new job
 * keys.
 */
#include "app/Window/Library/PlaybookCards.h"

#include <filesystem>
#include <system_error>

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/LibraryNews.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Library/PlaybookCard.h"
#include "app/Window/Library/PlaybookGrid.h"
#include "app/Window/Library/PreviewQueue.h"
#include "app/Window/Theme.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {

namespace {

// Room kept round a card the keys bring in view.
constexpr int kSightMargin = 10;

struct BuiltIn {
    const char* name;
    const char* about;
    Shot::Layout layout;
    Command command;
};

constexpr BuiltIn kBuiltIns[] = {
    {"Split", "Content over face", Shot::Layout::split, Command::cutSplit},
    {"Content", "The content alone", Shot::Layout::content, Command::cutContent},
    {"Face", "The face alone", Shot::Layout::face, Command::cutFace},
};

QPushButton* smallButton(const QString& text) {
    auto* button = new QPushButton(text);
    QFont font = Theme::font();
    font.setPixelSize(10);
    button->setFont(font);
    return button;
}

}  // namespace

PlaybookCards::PlaybookCards(Editor& editor, Kind kind, Keys& keys, QWidget* parent)
    : QWidget(parent), editor_(editor), kind_(kind), keys_(keys), queue_(new PreviewQueue(2, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab stops at the grid, whose keys also scroll it, not at the area round it.
    scroll_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll_);

    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette colours = Theme::palette();
    colours.setColor(QPalette::Window, Theme::pane());
    content->setPalette(colours);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 10);
    grid_ = new PlaybookGrid;
    stack->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* newPlaybook = smallButton(QStringLiteral("New Playbook…"));
    QPushButton* reveal = smallButton(QStringLiteral("Show in Files"));
    buttons->addWidget(newPlaybook);
    buttons->addWidget(reveal);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    stack->addStretch(1);
    scroll_->setWidget(content);

    connect(newPlaybook, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    connect(reveal, &QPushButton::clicked, this, &PlaybookCards::revealLibrary);
    connect(grid_, &PlaybookGrid::menuAsked, this, [this](std::size_t index, QPoint global) {
        // The menu deletes itself once it closes.
        QMenu* shown = menu(index).release();
        // popup() returns at once, so the menu has to outlive this call; release() leaves it to
        // Qt, with the page as its parent.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(global);
    });
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, grid_, &PlaybookGrid::refreshShown);
    connect(grid_, &PlaybookGrid::keyed, this, [this](QRect card) {
        // The margins reach from the centre over half the card plus 10, so the whole card comes
        // into view: a card 120 wide asks for 70 on either side.
        const QPoint centre = grid_->mapTo(scroll_->widget(), card.center());
        scroll_->ensureVisible(centre.x(), centre.y(), card.width() / 2 + kSightMargin, card.height() / 2 + kSightMargin);
    });

    connect(&editor_, &Editor::projectChanged, this, &PlaybookCards::outdated);
    connect(&editor_, &Editor::openVideoChanged, this, &PlaybookCards::outdated);
    connect(&LibraryNews::shared(), &LibraryNews::changed, this, &PlaybookCards::outdated);
    // Key hints are given to the built-in cards alone, and those are on the layouts page.
    if (kind_ == Kind::layouts) connect(&keys_, &Keys::bindingsChanged, this, &PlaybookCards::outdated);
    // The previews follow the stopped playhead by quarter seconds, and the open video.
    const auto follow = [this] {
        // timeChanged may come often, but setJobKey() ignores an equal key, so moves within a
        // quarter second cost no redraw.
        const PlaybookCard::JobKey key = PlaybookCard::keyOf(editor_);
        for (const auto& card : cards_) card->setJobKey(key);
    };
    connect(&editor_.playback(), &Playback::timeChanged, this, follow);
    connect(&editor_.playback(), &Playback::rateChanged, this, follow);
    // Qt runs slots in the order of connection. On a new video a visible page therefore rebuilds
    // first, and this then gives the new key to the reused cards, which makeCard() returns with
    // their old one.
    connect(&editor_, &Editor::openVideoChanged, this, follow);
    rebuild();
}

// Members are destroyed before QWidget deletes its children, so without this cards_ would go while
// the grid still points to them.
PlaybookCards::~PlaybookCards() { grid_->setCards({}); }

// A playbook of some other kind, such as "title", is listed on no page; only one with no kind at
// all counts as an overlay.
bool PlaybookCards::lists(Kind kind, const Playbook& playbook) {
    switch (kind) {
    case Kind::layouts: return playbook.kind == "layout";
    case Kind::generators: return playbook.kind == "generator";
    case Kind::overlays: return !playbook.kind.has_value();
    }
    return false;
}

void PlaybookCards::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (outdated_) rebuild();
}

// The flag is raised first, so a hidden page remembers the change until showEvent().
void PlaybookCards::outdated() {
    outdated_ = true;
    if (isVisible()) rebuild();
}

QString PlaybookCards::keyHint(Command command) const { return Keys::label(keys_.key(command)); }

// Moves the card out and leaves a null in its slot, which is why the loop tests each one. Two
// equal items therefore never share a card. cards_ has holes until rebuild() replaces it, so
// nothing else may walk it before then.
std::unique_ptr<PlaybookCard> PlaybookCards::take(const PlaybookPreview::Item& item) {
    for (auto& card : cards_)
        if (card && card->item() == item) return std::move(card);
    return nullptr;
}

// Reuses the card of an equal item together with its frames and renews only the key hint;
// otherwise makes a card whose use handler keeps its own copy of the item.
std::unique_ptr<PlaybookCard> PlaybookCards::makeCard(PlaybookPreview::Item item, QString name, QString about,
                                                      std::optional<QString> key) {
    std::unique_ptr<PlaybookCard> card = take(item);
    if (card) {
        card->setKeyHint(std::move(key));
        return card;
    }
    const PlaybookPreview::Item used = item;
    card = std::make_unique<PlaybookCard>(
        editor_, *queue_, std::move(item), std::move(name), std::move(about), std::move(key),
        PlaybookCard::Picked{[this] { return picked_; },
                             [this](const std::optional<PlaybookPreview::Item>& picked) {
                                 picked_ = picked;
                                 // The card that loses the pick sends no signal, so the whole grid
                                 // is repainted to clear its mark.
                                 grid_->update();
                             }},
        [this, used] { use(used); });
    // Without the current key from the start, the next playhead signal would find a difference and
    // restart the drawing.
    card->setJobKey(PlaybookCard::keyOf(editor_));
    return card;
}

void PlaybookCards::rebuild() {
    outdated_ = false;
    std::vector<std::unique_ptr<PlaybookCard>> made;
    if (kind_ == Kind::layouts) {
        for (const BuiltIn& builtIn : kBuiltIns)
            made.push_back(makeCard(PlaybookPreview::Item::layout(builtIn.layout), QString::fromUtf8(builtIn.name),
                                    QString::fromUtf8(builtIn.about), keyHint(builtIn.command)));
    }
    for (const Book& book : Playbooks::library()) {
        if (!lists(kind_, book.playbook)) continue;
        made.push_back(makeCard(PlaybookPreview::Item::book(book), QString::fromStdString(book.playbook.name),
                                QString::fromStdString(book.playbook.about.value_or("")), std::nullopt));
    }
    std::vector<PlaybookCard*> shown;
    // Moving the vector later moves the owners, not the cards, so these pointers stay valid.
    for (const auto& card : made) shown.push_back(card.get());
    const Video* open = editor_.video();
    grid_->setAspect(open ? std::optional(open->aspect) : std::nullopt);
    grid_->setCards(std::move(shown));
    // Cards no longer listed go only after the grid has let them go.
    cards_ = std::move(made);
}

// An item without a book is a built-in framing and becomes a cut. A book from the layouts page is
// added as an overlay, just like one from the overlays page.
void PlaybookCards::use(const PlaybookPreview::Item& item) {
    if (const Book* book = item.asBook()) {
        if (kind_ == Kind::generators)
            editor_.addGenerator(*book);
        else
            editor_.addOverlay(*book);
    } else {
        editor_.cutTo(std::get<Shot::Layout>(item.shown));
    }
}

void PlaybookCards::edit(std::optional<Book> book) {
    if (editor_.present) editor_.present(EditorSheets::Playbook{std::move(book)});
}

void PlaybookCards::revealLibrary() {
    const Path folder = Library::playbooks();
    std::error_code ignored;
    // The folder may not exist yet, so it is made first; a failure is ignored and the folder is
    // revealed all the same.
    std::filesystem::create_directories(folder, ignored);
    editor_.ui().reveal(folder);
}

// The menu stays open after popup() returns, and a rebuild may delete the card meanwhile. So the
// actions hold copies of the item, book or folder instead of pointers into the card. An index past
// the end gives an empty menu.
std::unique_ptr<QMenu> PlaybookCards::menu(std::size_t index) {
    auto menu = std::make_unique<QMenu>(this);
    if (index >= cards_.size()) return menu;
    const PlaybookPreview::Item item = cards_[index]->item();
    const Book* book = item.asBook();
    const QString name = cards_[index]->name();
    const auto add = [&menu](const QString& text, std::function<void()> action) {
        connect(menu->addAction(text), &QAction::triggered, menu.get(), std::move(action));
    };
    const auto useIt = [this, item] { use(item); };
    if (!book) {
        add(QStringLiteral("Cut to %1 at Playhead").arg(name), useIt);
        return menu;
    }
    switch (kind_) {
    case Kind::layouts: add(QStringLiteral("Cut to %1 at Playhead").arg(name), useIt); break;
    case Kind::generators:
        add(QStringLiteral("Insert at Playhead"), useIt);
        add(QStringLiteral("Add to End"), [this, chosen = *book] {
            // Counted when the entry is chosen, not when the menu opens. With 3 cuts the index is
            // 3, one past the last; without a video it is 0.
            const Video* open = editor_.video();
            editor_.addGenerator(chosen, static_cast<std::ptrdiff_t>(open ? open->cuts.size() : 0));
        });
        add(QStringLiteral("Lay Over the Picture"), [this, chosen = *book] { editor_.addOverlay(chosen); });
        break;
    case Kind::overlays: add(QStringLiteral("Add at Playhead"), useIt); break;
    }
    add(QStringLiteral("Edit…"), [this, chosen = *book] { edit(chosen); });
    if (book->folder)
        add(QStringLiteral("Show in Files"), [this, folder = *book->folder] { editor_.ui().reveal(folder); });
    return menu;
}

}  // namespace tarvi

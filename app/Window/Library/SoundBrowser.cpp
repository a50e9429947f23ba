/*
 * Shows the library's audio files in a list beside a folder pane, with a search field and a page
 * for when there is nothing to list. Each time the widget is shown, relist() reads the folder on a
 * worker and take() stores the result and rebuilds the folder pane. refilter() turns the stored
 * listing, the picked folder and the search text into rows, and measureInView() hands on the files
 * of the rows in view. A change of folder or search starts again at refilter(), without reading
 * the disk. The listener is stopped when the widget is hidden or destroyed.
 */
#include "app/Window/Library/SoundBrowser.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Handback.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Library/LibrarySound.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/SoundMeasures.h"
#include "app/Window/Library/SoundRows.h"
#include "app/Window/Theme.h"
#include "platform/text/NaturalOrder.h"

namespace tarvi {

namespace {

constexpr int kFolderListWidth = 150;

QIcon symbolIcon(QStringView symbol) {
    QPixmap picture(32, 32);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    SymbolIcons::paint(painter, QRectF(0, 0, 16, 16), 13, symbol, Theme::secondary());
    return QIcon(picture);
}

QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, Theme::line());
    line->setPalette(colours);
    return line;
}

}  // namespace

SoundBrowser::SoundBrowser(Editor& editor, bool music, std::unique_ptr<Listener> listener, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      music_(music),
      listener_(listener.release()),
      measures_(new SoundMeasures(SoundMeasures::standard, 2, this)),
      rows_(new SoundRows(music, this)) {
    // The listener was released from its unique_ptr; from here on Qt deletes it with this widget.
    listener_->setParent(this);
    delegate_ = new LibrarySound(editor_, music_, *listener_, *measures_, this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    folderList_ = new QListWidget;
    folderList_->setFixedWidth(kFolderListWidth);
    folderList_->setFont(Theme::font());
    folderList_->setFrameShape(QFrame::NoFrame);
    folderList_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette paneColours = Theme::palette();
    paneColours.setColor(QPalette::Base, Theme::pane());
    paneColours.setColor(QPalette::Highlight, Theme::raised());
    paneColours.setColor(QPalette::HighlightedText, Theme::text());
    folderList_->setPalette(paneColours);
    layout->addWidget(folderList_);
    layout->addWidget(divider());

    auto* files = new QWidget;
    auto* stack = new QVBoxLayout(files);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setFont(Theme::font());
    search_->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->addWidget(search_);
    stack->addLayout(searchRow);

    pane_ = new QStackedWidget;
    list_ = new QListView;
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    // The view measures one row and uses that for the rest, so the delegate has to give equal
    // heights.
    list_->setUniformItemSizes(true);
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragOnly);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setMouseTracking(true);
    // Mouse events over the list go to its viewport, so eventFilter() has to watch that.
    list_->viewport()->installEventFilter(this);
    list_->setPalette(paneColours);
    pane_->addWidget(list_);

    auto* emptyState = new QWidget;
    auto* emptyStack = new QVBoxLayout(emptyState);
    emptyStack->setSpacing(8);
    emptyStack->addStretch(1);
    empty_ = new QLabel;
    empty_->setAlignment(Qt::AlignCenter);
    QPalette faint = empty_->palette();
    faint.setColor(QPalette::WindowText, Theme::secondary());
    empty_->setPalette(faint);
    emptyStack->addWidget(empty_);
    auto* reveal = new QPushButton(QStringLiteral("Show in Files"));
    QFont small = Theme::font();
    small.setPixelSize(10);
    reveal->setFont(small);
    emptyStack->addWidget(reveal, 0, Qt::AlignHCenter);
    emptyStack->addStretch(1);
    // The second page: refilter() chooses by index, 0 for the list and 1 for this one, so the
    // order of adding matters.
    pane_->addWidget(emptyState);
    stack->addWidget(pane_, 1);
    layout->addWidget(files, 1);

    connect(folderList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> picked = folderList_->selectedItems();
        folder_ = picked.isEmpty() ? QString() : picked.front()->data(Qt::UserRole).toString();
        // With nothing picked the first row is selected, which runs this handler again from
        // inside; both runs filter by no folder.
        if (picked.isEmpty() && folderList_->count() > 0) folderList_->item(0)->setSelected(true);
        refilter();
    });
    connect(search_, &QLineEdit::textChanged, this, &SoundBrowser::refilter);
    connect(reveal, &QPushButton::clicked, this, &SoundBrowser::revealFolder);
    connect(list_, &QListView::customContextMenuRequested, this, &SoundBrowser::showMenu);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &SoundBrowser::measureInView);
    connect(measures_, &SoundMeasures::measured, list_->viewport(), qOverload<>(&QWidget::update));
    connect(listener_, &Listener::fileChanged, list_->viewport(), qOverload<>(&QWidget::update));
    connect(listener_, &Listener::atChanged, list_->viewport(), qOverload<>(&QWidget::update));
    refilter();
}

// The listener is a child, and Qt deletes children after this body, so it can still be called.
SoundBrowser::~SoundBrowser() { listener_->stop(); }

Path SoundBrowser::libraryFolder() const { return music_ ? Library::music() : Library::sounds(); }

// An entry stays when each word occurs somewhere in its folder or file name, in whatever order and
// case: "rain soft" finds "Soft Rain.wav". An empty search drops nothing, an empty folder stands
// for all folders, and the entries keep their order.
std::vector<Library::AudioFile> SoundBrowser::filtered(const std::vector<Library::AudioFile>& entries,
                                                       const QString& folder, const QString& search) {
    QStringList words = search.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words) word = word.toCaseFolded();
    std::vector<Library::AudioFile> kept;
    const std::string wanted = folder.toStdString();
    for (const Library::AudioFile& entry : entries) {
        if (!folder.isEmpty() && entry.folder != wanted) continue;
        const QString text =
            (QString::fromStdString(entry.folder) + u' ' + QString::fromStdString(entry.file.filename().string()))
                .toCaseFolded();
        if (std::all_of(words.begin(), words.end(), [&text](const QString& word) { return text.contains(word); }))
            kept.push_back(entry);
    }
    return kept;
}

// Entries with an empty folder name add nothing here and are listed under the first row of the
// pane. The set drops duplicates, and the stable sort leaves names that naturalLess() ranks equal
// in the set's order.
QStringList SoundBrowser::folders(const std::vector<Library::AudioFile>& entries) {
    std::set<std::string> names;
    for (const Library::AudioFile& entry : entries)
        if (!entry.folder.empty()) names.insert(entry.folder);
    std::vector<std::string> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    QStringList listed;
    for (const std::string& name : sorted) listed << QString::fromStdString(name);
    return listed;
}

void SoundBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    measures_->forgetAway();
    relist();
}

void SoundBrowser::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    listener_->stop();
}

void SoundBrowser::relist() {
    // Each reading takes a number, and its result counts only while that number is the newest:
    // when readings 1 and 2 overlap, the result of 1 is dropped even if it comes last.
    const unsigned number = ++listings_;
    listing_ = number;
    // The folder is captured by value and the browser not at all, so the worker touches no widget.
    // A check for existence that fails counts as no folder.
    QFuture<Listing> reading = Workers::run([folder = libraryFolder()] {
        std::error_code ignored;
        return Listing{Library::audioFiles(folder), std::filesystem::exists(folder, ignored)};
    });
    Handback::whenDone(*this, reading, [this, number](Listing listing) {
        if (number != listings_) return;
        listing_ = 0;
        take(std::move(listing));
    });
}

void SoundBrowser::take(Listing listing) {
    listed_ = std::move(listing);
    const QStringList names = folders(listed_.entries);
    // Keeps the rebuild from running the selection handler, which could overwrite folder_ with a
    // selection from halfway through. It holds to the end of the function, so refilter() has to be
    // called by hand.
    const QSignalBlocker quiet(folderList_);
    folderList_->clear();
    auto* all = new QListWidgetItem(symbolIcon(u"tray.full"), music_ ? QStringLiteral("All Songs") : QStringLiteral("All Sounds"));
    all->setData(Qt::UserRole, QString());
    // Has to be added first, as the selection handler falls back to row 0. Its empty folder name
    // means no filter by folder.
    folderList_->addItem(all);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(symbolIcon(u"folder"), name);
        item->setData(Qt::UserRole, name);
        folderList_->addItem(item);
        if (name == folder_) item->setSelected(true);
    }
    // A picked folder that is gone stays picked, listing nothing, until another is picked.
    all->setSelected(folder_.isEmpty());
    refilter();
}

void SoundBrowser::refilter() {
    rows_->setRows(filtered(listed_.entries, folder_, search_->text()));
    const bool none = rows_->rows().empty();
    // "Nothing here" covers both an empty folder and a search without hits; the other two texts
    // are for a library folder that does not exist.
    empty_->setText(!none ? QString()
                    : listed_.exists ? QStringLiteral("Nothing here")
                    : music_         ? QStringLiteral("No Music folder yet")
                                     : QStringLiteral("No Sounds folder yet"));
    pane_->setCurrentIndex(none ? 1 : 0);
    // New rows need not move the scroll bar, so its signal alone would miss them.
    measureInView();
}

QString SoundBrowser::emptyText() const { return empty_->text(); }

// Walks down from the row at the top and stops at the first one out of view or past the last row,
// so the work follows the height of the view, not the length of the list. With no rows the set is
// empty.
void SoundBrowser::measureInView() {
    std::set<Path> inView;
    const QRect seen = list_->viewport()->rect();
    for (QModelIndex index = list_->indexAt(seen.topLeft()); index.isValid();
         index = rows_->index(index.row() + 1)) {
        if (!list_->visualRect(index).intersects(seen)) break;
        inView.insert(rows_->at(index).file);
    }
    measures_->keepOnly(inView);
}

void SoundBrowser::revealFolder() {
    const Path folder = libraryFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    editor_.ui().reveal(folder);
}

void SoundBrowser::showMenu(const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid()) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The list can be refilled while the menu is open; a persistent index turns invalid when its
    // row goes, so the actions do not act on another file.
    const QPersistentModelIndex row(index);
    connect(menu->addAction(QStringLiteral("Add at Playhead")), &QAction::triggered, this, [this, row] {
        if (row.isValid()) delegate_->addAtPlayhead(row);
    });
    connect(menu->addAction(QStringLiteral("Show in Files")), &QAction::triggered, this, [this, row] {
        if (row.isValid()) editor_.ui().reveal(rows_->at(row).file);
    });
    menu->popup(list_->viewport()->mapToGlobal(at));
}

bool SoundBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            const QModelIndex index = list_->indexAt(at.toPoint());
            // The skim is the distance from the left of the wave: with the wave starting at 40 and
            // the pointer at 100 it is 60. Elsewhere in the row it is none.
            std::optional<double> skim;
            if (index.isValid()) {
                const QRectF wave = LibrarySound::parts(list_->visualRect(index)).wave;
                if (wave.contains(at)) skim = at.x() - wave.left();
            }
            delegate_->setSkim(index, skim);
            list_->viewport()->update();
        } else if (event->type() == QEvent::Leave) {
            delegate_->setSkim({}, std::nullopt);
            list_->viewport()->update();
        }
    }
    // The base returns false, so the list still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tarvi

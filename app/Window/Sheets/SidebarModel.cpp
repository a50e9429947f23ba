/*
 * Presents the sidebar as one flat list in which section headers and pages are both rows; a row
 * without a pick is a header. The whole list is computed from the project and the set of missing
 * files. After an editor change it is computed again and compared with the rows held, and views
 * are told as little as possible: nothing when equal, single rows when only counts differ, a reset
 * otherwise.
 */
#include "app/Window/Sheets/SidebarModel.h"

#include <algorithm>

#include "app/Editor/Editor.h"

namespace tarvi {

namespace {

using Kind = SidebarPick::Kind;

SidebarModel::Row header(const char* title) { return {std::nullopt, QString::fromLatin1(title), "", std::nullopt}; }

SidebarModel::Row page(const char* title, const char* symbol, Kind kind, std::optional<qsizetype> count = std::nullopt) {
    return {SidebarPick::of(kind), QString::fromLatin1(title), symbol, count};
}

// Leaves the count out, so a new count does not alter the shape. Lists of different lengths are
// unequal, which lets follow() use one row number for both.
bool sameShape(const std::vector<SidebarModel::Row>& a, const std::vector<SidebarModel::Row>& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return x.pick == y.pick && x.title == y.title; });
}

}  // namespace

SidebarModel::SidebarModel(Editor& editor, QObject* parent)
    : QAbstractListModel(parent), editor_(editor), rows_(rowsOf(editor.project(), editor.missing())) {
    connect(&editor_, &Editor::projectChanged, this, &SidebarModel::follow);
    connect(&editor_, &Editor::missingChanged, this, &SidebarModel::follow);
}

std::vector<SidebarModel::Row> SidebarModel::rowsOf(const Project& project, const std::set<Uuid>& missing) {
    const auto size = [](const auto& list) { return static_cast<qsizetype>(list.size()); };
    std::vector<Row> rows{
        header("Working Area"),
        page("Video Projects", "film.stack", Kind::videos, size(project.videos)),
        page("Ideas", "lightbulb", Kind::ideas, project.ideas ? size(*project.ideas) : 0),
        header("Library"),
        page("Sources", "square.stack.3d.down.right", Kind::sources, size(project.sources)),
        page("Clips", "film", Kind::clips, size(project.clips)),
        page("Sounds", "speaker.wave.2", Kind::sounds),
        page("Music", "music.note.list", Kind::music),
    };
    // Gathered apart so that the header appears only when it has a page below it. A project with
    // bookmarks, no clip rated 1 and nothing missing gets two more rows, 16 instead of 14.
    std::vector<Row> collections;
    if (std::ranges::any_of(project.clips, [](const Clip& clip) { return clip.rating == 1; }))
        collections.push_back(page("Favourites", "star", Kind::favourites));
    if (!project.bookmarks.empty()) collections.push_back(page("Bookmarks", "bookmark", Kind::bookmarks));
    if (!missing.empty()) collections.push_back(page("Missing", "questionmark.folder", Kind::missing));
    if (!collections.empty()) {
        rows.push_back(header("Collections"));
        rows.insert(rows.end(), collections.begin(), collections.end());
    }
    // The elements of an initializer list are const, so each is copied into `row` and that copy is
    // moved.
    for (Row row : {header("Playbook"), page("Layouts", "rectangle.split.1x2", Kind::layouts),
                    page("Generators", "rectangle.on.rectangle", Kind::generators),
                    page("Playbooks", "square.3.layers.3d", Kind::playbooks), header("AI"),
                    page("Toolkit", "sparkles", Kind::toolkit)})
        rows.push_back(std::move(row));
    return rows;
}

// A single source has no row of its own and is found at the Sources page. Nothing is returned when
// the page is not listed, as for Favourites once no clip is rated 1.
std::optional<int> SidebarModel::rowOf(const SidebarPick& pick) const {
    const SidebarPick shown = pick.kind == Kind::source ? SidebarPick::of(Kind::sources) : pick;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].pick == shown) return static_cast<int>(row);
    return std::nullopt;
}

void SidebarModel::follow() {
    std::vector<Row> rows = rowsOf(editor_.project(), editor_.missing());
    if (rows == rows_) return;
    // A reset makes views drop their selection, so it is kept for rows that came or went.
    if (!sameShape(rows, rows_)) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] == rows_[row]) continue;
        // Stored before the signal, because views read the new value back through data().
        rows_[row] = rows[row];
        const QModelIndex changed = index(static_cast<int>(row));
        // With pick and title equal, only the count can differ here, so no other role is named.
        // Adding a second clip turns 1 into 2 and reports row 5 alone.
        emit dataChanged(changed, changed, {countRole});
    }
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return row.title;
        case pickRole: return row.pick ? QVariant::fromValue(*row.pick) : QVariant();
        case symbolRole: return QString::fromLatin1(row.symbol);
        // A count of zero gives no value, just like a page without a count, so an empty project
        // has no zeros to show.
        case countRole: return row.count && *row.count >= 1 ? QVariant(static_cast<qlonglong>(*row.count)) : QVariant();
        case headerRole: return !row.pick;
        default: return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const {
    // Headers get no flags and so cannot be selected. An index out of range has no pick either and
    // ends here too.
    if (!index.isValid() || !data(index, pickRole).isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace tarvi

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/Editor/Command.h"
#include "app/Window/Library/PlaybookPreview.h"

class QMenu;
class QScrollArea;

namespace tarvi {

class Editor;
class Keys;
class PlaybookCard;
class PlaybookGrid;
class PreviewQueue;

// The browser page of one kind of motion-graphics template: a scrolling grid of animated cards,
// on the layouts page led by the three built-in framings, and under it "New Playbook…" and
// "Show in Files". From a card the template goes onto the open video at the playhead, into the
// playbook editor, or is shown in the file manager. The page keeps no project state; it lists the
// library again whenever the project, the open video or (for layouts) the key bindings change
// while it is shown. Main thread only.
class PlaybookCards : public QWidget {
    Q_OBJECT
public:
    enum class Kind { layouts, generators, overlays };

    PlaybookCards(Editor& editor, Kind kind, Keys& keys, QWidget* parent = nullptr);
    ~PlaybookCards() override;

    Kind kind() const { return kind_; }
    // Whether a playbook belongs on the page of the kind: its kind "layout", "generator" or none.
    static bool lists(Kind kind, const Playbook& playbook);

    const std::optional<PlaybookPreview::Item>& picked() const { return picked_; }
    PlaybookGrid& grid() const { return *grid_; }
    // The context menu of the card at the index.
    std::unique_ptr<QMenu> menu(std::size_t index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the library again when shown, else when next shown.
    void outdated();
    void rebuild();
    std::unique_ptr<PlaybookCard> take(const PlaybookPreview::Item& item);
    std::unique_ptr<PlaybookCard> makeCard(PlaybookPreview::Item item, QString name, QString about,
                                           std::optional<QString> key);
    QString keyHint(Command command) const;
    void use(const PlaybookPreview::Item& item);
    void edit(std::optional<Book> book);
    void revealLibrary();

    Editor& editor_;
    Kind kind_;
    Keys& keys_;
    std::optional<PlaybookPreview::Item> picked_;
    PreviewQueue* queue_;
    QScrollArea* scroll_;
    PlaybookGrid* grid_;
    std::vector<std::unique_ptr<PlaybookCard>> cards_;
    bool outdated_ = true;
};

}  // namespace tarvi

#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

#include "core/Playbooks/Library.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QStackedWidget;

namespace tarvi {

class Editor;
class LibrarySound;
class Listener;
class SoundMeasures;
class SoundRows;

// The browser page of the sound or music library: the sub-folders on the left, and on the right a
// search field over one row per audio file. The library is listed on a worker each time the page
// is shown; picking a folder or typing filters the listing on the spot. All rows share one
// preview player, stopped when the page is hidden. Main thread only.
class SoundBrowser : public QWidget {
    Q_OBJECT
public:
    // The listener becomes the page's.
    SoundBrowser(Editor& editor, bool music, std::unique_ptr<Listener> listener, QWidget* parent = nullptr);
    ~SoundBrowser() override;

    // The entries that pass the folder and the search, in listing order.
    static std::vector<Library::AudioFile> filtered(const std::vector<Library::AudioFile>& entries,
                                                    const QString& folder, const QString& search);
    // The distinct sub-folder names in the file browser's order.
    static QStringList folders(const std::vector<Library::AudioFile>& entries);

    Listener& listener() const { return *listener_; }
    SoundRows& rows() const { return *rows_; }
    LibrarySound& delegate() const { return *delegate_; }
    QListView& list() const { return *list_; }
    SoundMeasures& measures() const { return *measures_; }
    // The empty state's text; empty while there are rows.
    QString emptyText() const;
    // Whether a listing is under way.
    bool listing() const { return listing_ != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Listing {
        std::vector<Library::AudioFile> entries;
        bool exists = false;
    };

    Path libraryFolder() const;
    void relist();
    void take(Listing listing);
    void refilter();
    void measureInView();
    void revealFolder();
    void showMenu(const QPoint& at);

    Editor& editor_;
    bool music_;
    Listener* listener_;
    SoundMeasures* measures_;
    SoundRows* rows_;
    LibrarySound* delegate_;
    QListWidget* folderList_;
    QLineEdit* search_;
    QStackedWidget* pane_;
    QListView* list_;
    QLabel* empty_;
    Listing listed_;
    QString folder_;
    // Each listing takes the next number; an older one coming in late is dropped.
    unsigned listing_ = 0;
    unsigned listings_ = 0;
};

}  // namespace tarvi

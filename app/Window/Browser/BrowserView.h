#pragma once

#include <QPointer>
#include <QWidget>

#include "app/Window/Browser/BrowserPage.h"
#include "app/Window/Controls/IconTabs.h"
#include "platform/system/Files.h"

class QVBoxLayout;

namespace tarvi {

class Editor;
class PaneHeader;
class Preferences;

// The browser pane of a project window, under the source viewer: a header with the page's
// heading (a back link on a source's page, the Cards/List switch on the clip pages) over the page
// the sidebar picks, or over the empty-project view while the project has no footage. Files
// dropped anywhere on it become new footage through the add sheets. It keeps no project state:
// it follows the editor's sidebar pick, the project and the "browserList" setting (one for every
// window). Main thread only.
class BrowserView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* listKey = "browserList";

    BrowserView(Editor& editor, Preferences& preferences, QWidget* parent = nullptr);

    // The header's title for the pick now.
    QString heading() const;
    // The page shown, null for a page of nothing.
    QWidget* page() const { return pageView_; }
    const BrowserPage& shown() const { return page_; }
    PaneHeader* header() const { return header_; }

signals:
    // "Add Files…" was pressed: the window asks which files.
    void addFilesAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool list() const;
    // Brings header and page up to date with the editor and the setting.
    void follow();
    void rebuildHeader();
    // Asks the window for the sheet that adds dropped files.
    void addDropped(std::vector<Path> files);

    Editor& editor_;
    Preferences& preferences_;
    QVBoxLayout* column_;
    PaneHeader* header_ = nullptr;
    IconTabs<bool>* tabs_ = nullptr;  // in the header, on the clip pages
    // What the header was built for: title, back link, tabs.
    QString headerTitle_;
    bool headerBack_ = false;
    bool headerTabs_ = false;
    BrowserPage page_;
    QPointer<QWidget> pageView_;
};

}  // namespace tarvi

#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/Editor/InspectorTab.h"
#include "app/Editor/Viewer.h"
#include "app/Window/Controls/IconTabs.h"

class QStackedWidget;

namespace tarvi {

class Editor;
class PaneHeader;

// The right-hand pane of a project window: a header naming what is inspected, with a strip of
// tabs over the editor's inspector tab, above the selected tab's content. It keeps no state of
// its own; the only thing it writes is the editor's inspector tab.
class InspectorView : public QWidget {
    Q_OBJECT
public:
    // What the header names, with its length when it has one.
    struct Heading {
        QString title;
        std::optional<double> length;
        bool operator==(const Heading&) const = default;
    };

    explicit InspectorView(Editor& editor, QWidget* parent = nullptr);

    // Whether the strip offers the tab at present.
    bool shows(InspectorTab tab) const;
    Heading heading() const;
    // What the browser holds, or none when it holds nothing nameable.
    std::optional<Heading> browserHeading() const;
    // The open video and its timeline pick.
    Heading timelineHeading() const;

    // The text trimmed and cut to at most `most` user-perceived characters (the last one an
    // ellipsis when cut), in curly quotes.
    static QString quoted(const QString& text, int most);

    PaneHeader& header() const { return *header_; }
    IconTabs<InspectorTab>& strip() const { return *strip_; }
    // The content shown for a tab.
    QWidget& page(InspectorTab tab) const;

private:
    void followInspecting();
    void refresh();
    void showStripTabs();


    Editor& editor_;
    IconTabs<InspectorTab>* strip_;
    PaneHeader* header_;
    QStackedWidget* pages_;
    Inspecting inspecting_;
};

}  // namespace tarvi

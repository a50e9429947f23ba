#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/Window/Inspector/CaptionScriptRow.h"
#include "app/Window/Inspector/StyleSection.h"

class QListView;
class QStackedLayout;
class QVBoxLayout;

namespace tarvi {

class CaptionScriptModel;
class Editor;

// The inspector's captions tab: the open video's caption style over its captions as a script,
// one editable row per spoken line in the order of the video's cuts. The list draws only the
// rows in view.
class CaptionsTab : public QWidget {
    Q_OBJECT
public:
    explicit CaptionsTab(Editor& editor, QWidget* parent = nullptr);

    // The rows the open video shows now.
    std::vector<CaptionScriptRow> rows() const;
    QListView& list() const { return *list_; }
    CaptionScriptModel& model() const { return *model_; }
    // The style section; null without an open video.
    StyleSection* styleSection() const { return style_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // A new style section for the open video, with its scope and name field as at first.
    void makeStyleSection();
    void showMenu(const QPoint& at);

    Editor& editor_;
    QStackedLayout* pages_;
    QWidget* script_;
    QVBoxLayout* scriptColumn_;
    QListView* list_;
    CaptionScriptModel* model_;
    QPointer<StyleSection> style_;
};

}  // namespace tarvi

#include "app/Window/Inspector/CaptionsTab.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <unordered_map>

#include "app/Editor/Editor.h"
#include "app/Window/Inspector/CaptionScriptDelegate.h"
#include "app/Window/Inspector/CaptionScriptModel.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/ScriptLines.h"
#include "app/Window/Inspector/StyleSection.h"
#include "app/Window/Theme.h"

namespace tarvi {

CaptionsTab::CaptionsTab(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      pages_(new QStackedLayout(this)),
      script_(new QWidget),
      scriptColumn_(new QVBoxLayout(script_)),
      list_(new QListView),
      model_(new CaptionScriptModel(this)) {
    QLabel* none = secondaryText(QStringLiteral("No video open"));
    none->setAlignment(Qt::AlignCenter);
    pages_->addWidget(none);
    // The style section stands whole over the script, the style gallery at its full height, and the
    // script keeps the height it asks for (a few rows); where the pane is too short for them all,
    // the tab scrolls as a whole.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls in it, not to the area round them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(script_);
    pages_->addWidget(scroll);

    scriptColumn_->setContentsMargins(0, 0, 0, 0);
    scriptColumn_->setSpacing(0);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Theme::line().name()));
    scriptColumn_->addWidget(divider);
    list_->setModel(model_);
    list_->setItemDelegate(new CaptionScriptDelegate(editor_, *model_, *list_));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setLayoutMode(QListView::Batched);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Base, Theme::pane());
    list_->setPalette(colours);
    connect(list_, &QListView::customContextMenuRequested, this, &CaptionsTab::showMenu);
    scriptColumn_->addWidget(list_, 1);

    connect(&editor_, &Editor::projectChanged, this, &CaptionsTab::refresh);
    connect(&editor_, &Editor::openVideoChanged, this, [this] {
        makeStyleSection();
        refresh();
    });
    makeStyleSection();
    refresh();
}

std::vector<CaptionScriptRow> CaptionsTab::rows() const {
    std::vector<CaptionScriptRow> rows;
    const Video* video = editor_.video();
    if (!video) return rows;
    // The first override of each line, as the look reads them.
    std::unordered_map<Uuid, const CaptionLine*> overrides;
    if (video->look)
        for (const CaptionLine& caption : video->look->captions.lines) overrides.try_emplace(caption.line, &caption);
    for (const ScriptLine& each : scriptLines(*video, editor_.project())) {
        const auto caption = overrides.find(each.line->id);
        rows.push_back({*each.line, each.source,
                        caption == overrides.end() ? std::nullopt : std::optional(*caption->second)});
    }
    return rows;
}

void CaptionsTab::showEvent(QShowEvent* event) {
    // The scope and the name field start afresh each time the tab comes back.
    if (!event->spontaneous()) makeStyleSection();
    QWidget::showEvent(event);
}

void CaptionsTab::refresh() {
    pages_->setCurrentIndex(editor_.video() ? 1 : 0);
    model_->setRows(rows());
}

void CaptionsTab::makeStyleSection() {
    if (style_) {
        style_->hide();
        style_->deleteLater();
    }
    const Video* video = editor_.video();
    if (!video) return;
    style_ = new StyleSection(editor_, video->id);
    scriptColumn_->insertWidget(0, style_);
}

void CaptionsTab::showMenu(const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid()) return;
    const CaptionScriptRow& row = model_->row(index.row());
    const auto tags = editor_.project().tags(row.source);
    const auto tag = tags.find(row.line.id);
    if (tag == tags.end()) return;
    QMenu menu;
    const QString text = QString::fromStdString(tag->second);
    menu.addAction(QStringLiteral("Copy ID"), this, [this, text] { editor_.copyID(text); });
    menu.exec(list_->viewport()->mapToGlobal(at));
}

}  // namespace tarvi

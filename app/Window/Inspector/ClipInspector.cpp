#include "app/Window/Inspector/ClipInspector.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/ClampedText.h"
#include "app/Window/Controls/CommitOnLeave.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Controls/ShapedText.h"
#include "app/Window/Inspector/ClipActions.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/KitRuns.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Inspector/SaidEntry.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// The rating choices in their order, with the stored value of each.
const std::array<std::pair<const char*, std::optional<std::int64_t>>, 3> ratings{
    {{"Favourite", 1}, {"None", std::nullopt}, {"Rejected", -1}}};

int ratingIndex(const std::optional<std::int64_t>& rating) {
    if (rating == 1) return 0;
    if (rating == -1) return 2;
    return 1;
}

QVBoxLayout* paddedColumn(QWidget& owner) {
    auto* column = new QVBoxLayout(&owner);
    column->setContentsMargins(12, 4, 12, 8);
    column->setSpacing(4);
    return column;
}

}  // namespace

ClipInspector::ClipInspector(Editor& editor, const Uuid& clip, QWidget* parent)
    : QWidget(parent), editor_(editor), clip_(clip), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(new InspectorSection(QStringLiteral("Clip"), false, [this] { return clipRows(); }));
    connect(&editor_, &Editor::projectChanged, this, &ClipInspector::refresh);
    refresh();
}

std::unique_ptr<QWidget> ClipInspector::clipRows() {
    auto rows = std::make_unique<QWidget>();
    QFormLayout* form = inspectorForm(*rows);
    title_ = new QLineEdit;
    title_->setToolTip(QStringLiteral("Your own title for it. A description from Describe stays beside it."));
    // The commit holds nothing of the inspector: a window closing in QWidget's destructor takes
    // the focus from the field after the inspector itself is gone.
    committing(*title_, [&editor = editor_, clip = clip_, field = title_.data()] {
        editor.renameClip(clip, field->text().toStdString());
    });
    source_ = formValue(QString());
    starts_ = formValue(QString());
    length_ = formValue(QString());
    rating_ = new QComboBox;
    for (const auto& [name, value] : ratings) rating_->addItem(QString::fromUtf8(name));
    form->addRow(secondaryText(QStringLiteral("Title")), title_);
    form->addRow(secondaryText(QStringLiteral("Source")), source_);
    form->addRow(secondaryText(QStringLiteral("Starts")), starts_);
    form->addRow(secondaryText(QStringLiteral("Length")), length_);
    form->addRow(secondaryText(QStringLiteral("Rating")), rating_);
    // The field is filled anew when the section comes on screen.
    shownName_.reset();
    refresh();
    connect(rating_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(ratings.size()))
            editor_.rate({clip_}, ratings[static_cast<std::size_t>(index)].second);
    });
    return rows;
}

void ClipInspector::refresh() {
    const Clip* clip = editor_.clip(clip_);
    if (!clip) return;
    if (title_) {
        const std::string name = clip->name.value_or("");
        // Typed text survives other changes; a changed stored name replaces it.
        if (shownName_ != name) {
            title_->setText(text(name));
            shownName_ = name;
        }
        title_->setPlaceholderText(clip->summary ? text(clip->summary->title) : text(clip->tag()));
        const Source* source = editor_.project().source(clip->source);
        source_->setText(source ? ShapedText::prefix(source->name()) : QStringLiteral("Missing"));
        starts_->setText(text(Timecode::clock(clip->start)));
        length_->setText(lengthText(clip->end - clip->start));
        rating_->setCurrentIndex(ratingIndex(clip->rating));
    }
    // The other two sections hold no fields, so they are made afresh.
    for (InspectorSection** section : {&description_, &said_}) {
        if (!*section) continue;
        column_->removeWidget(*section);
        (*section)->hide();
        (*section)->deleteLater();
    }
    description_ = new InspectorSection(QStringLiteral("Description"), false, [this] { return description(); });
    said_ = new InspectorSection(QStringLiteral("Said"), false, [this] { return said(); });
    column_->addWidget(description_);
    column_->addWidget(said_);
}

std::unique_ptr<QWidget> ClipInspector::description() const {
    auto widget = std::make_unique<QWidget>();
    QVBoxLayout* column = paddedColumn(*widget);
    const Clip* clip = editor_.clip(clip_);
    if (!clip) return widget;
    if (!clip->summary) {
        column->addWidget(themedText(QStringLiteral("Not described yet"), Theme::secondary(), Theme::font()));
    } else {
        const Clip::Summary& summary = *clip->summary;
        column->addWidget(themedText(text(summary.title), Theme::text(), Theme::title()));
        if (!summary.summary.empty()) column->addWidget(themedText(text(summary.summary), Theme::text(), Theme::font()));
        QStringList traits;
        for (const auto& trait : {summary.energy, summary.kind})
            if (trait && !trait->empty()) traits << text(*trait);
        if (!traits.isEmpty()) column->addWidget(themedText(traits.join(QStringLiteral(" · ")), Theme::secondary(), Theme::font()));
        if (summary.unsure) {
            QFont italic = Theme::font();
            italic.setItalic(true);
            column->addWidget(themedText(text(*summary.unsure), Theme::secondary(), italic));
        }
    }
    column->addWidget(new KitRuns(*clip));
    column->addWidget(new ClipActions(editor_, {clip_}));
    return widget;
}

std::unique_ptr<QWidget> ClipInspector::said() const {
    auto widget = std::make_unique<QWidget>();
    QVBoxLayout* column = paddedColumn(*widget);
    const Clip* clip = editor_.clip(clip_);
    const std::vector<SaidEntry> entries = clip ? saidIn(*clip, editor_.project()) : std::vector<SaidEntry>();
    if (entries.empty()) {
        column->addWidget(themedText(QStringLiteral("Not transcribed yet"), Theme::secondary(), Theme::font()));
        return widget;
    }
    // The theme's font draws its digits at one width already.
    const QFont& digits = Theme::small();
    // The start's smaller font sits lower by the difference of the ascents: the first baselines meet.
    const int baselineDrop = std::max(0, QFontMetrics(Theme::font()).ascent() - QFontMetrics(digits).ascent());
    for (std::size_t index = 0; index < entries.size() && index < saidRows; ++index) {
        const SaidEntry& entry = entries[index];
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* start = themedText(text(Timecode::clock(entry.start)), Theme::tertiary(), digits);
        start->setContentsMargins(0, baselineDrop, 0, 0);
        row->addWidget(start, 0, Qt::AlignTop);
        row->addWidget(new ClampedText(text(entry.text), Theme::font(), entry.note ? Theme::secondary() : Theme::text(),
                                       saidLines),
                       1, Qt::AlignTop);
        column->addLayout(row);
    }
    const QString more = entries.size() <= saidRows ? QStringLiteral("Open the Transcript")
                                                    : QStringLiteral("All %1 in the Transcript").arg(entries.size());
    auto* open = new QPushButton(more);
    connect(open, &QPushButton::clicked, this, [this] { editor_.setInspectorTab(InspectorTab::transcript); });
    column->addWidget(open, 0, Qt::AlignLeft);
    return widget;
}

}  // namespace tarvi

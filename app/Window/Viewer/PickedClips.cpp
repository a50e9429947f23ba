/*
 * Builds a centred panel once and then refills it for each new pick. The constructor makes the
 * four rows, a fixed set of stills and the buttons; setClips later changes what they show without
 * making new widgets. The clip list it stores is what the buttons read when clicked, so they act
 * on the latest pick. The height of the rows decides how much spacing is left, so both a resize
 * and a new pick end in fitSpacing.
 */
#include "app/Window/Viewer/PickedClips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/RowStill.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int rowSpacing = 12;
constexpr int padding = 16;
constexpr int itemSpacing = 6;
// The label is made without a parent; adding it to a layout of the panel gives it one, and with it
// an owner.
QLabel* textLabel(const QFont& font, const QColor& colour) {
    auto* label = new QLabel;
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setFont(Theme::font());
    // A click on a button leaves the keyboard focus where it was, so the command keys go on
    // reaching the same widget.
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

// The equal stretches at both ends keep the items centred at their own widths.
QHBoxLayout* row(std::initializer_list<QWidget*> items) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(itemSpacing);
    layout->addStretch(1);
    for (QWidget* item : items) layout->addWidget(item);
    layout->addStretch(1);
    return layout;
}

}  // namespace

// The unrounded length picks the form: 12.34 becomes "12.3 s", while 60 and above go to the clock.
QString PickedClips::lengthText(double seconds) {
    if (seconds < 60) return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
    return QString::fromStdString(Timecode::clock(seconds));
}

// The order at the end matters: setClips ends in fitSpacing, which reads all four entries of
// rows_, so the rows must be in place before it. The two keyed buttons start without text and get
// it from showKeys.
PickedClips::PickedClips(Editor& editor, std::vector<Clip> clips, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      more_(textLabel(Theme::small(), QColor(255, 255, 255, 153))),
      count_(textLabel(QFont(), Qt::white)),
      total_(textLabel(Theme::font(), QColor(255, 255, 255, 153))),
      addToEnd_(button({}, this)),
      insert_(button({}, this)) {
    QFont heading = Theme::title();
    heading.setPixelSize(15);
    heading.setWeight(QFont::DemiBold);
    count_->setFont(heading);

    auto* layout = layout_ = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(rowSpacing);
    layout->addStretch(1);

    auto* stills = new QHBoxLayout;
    stills->setSpacing(itemSpacing);
    stills->addStretch(1);
    // The stills are made once with an empty id and no moment; setClips gives them their clips and
    // hides those left over.
    for (int i = 0; i < shownStills; ++i) {
        auto* still = new RowStill(editor_, Uuid(), 0, this);
        stills_.push_back(still);
        stills->addWidget(still);
    }
    stills->addWidget(more_);
    stills->addStretch(1);
    layout->addLayout(stills);
    rows_[0] = stills;

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(count_);
    texts->addWidget(total_);
    layout->addLayout(texts);
    rows_[1] = texts;

    QPushButton* newVideo = button(QStringLiteral("New Video"), this);
    rows_[2] = row({addToEnd_, insert_, newVideo});
    layout->addLayout(rows_[2]);
    connect(addToEnd_, &QPushButton::clicked, &editor_, [this] { editor_.addToEnd(); });
    connect(insert_, &QPushButton::clicked, &editor_, [this] { editor_.insertAtPlayhead(); });
    connect(newVideo, &QPushButton::clicked, &editor_, [this] { editor_.newVideoFromSelection(); });

    QPushButton* favourite = button(QStringLiteral("Favourite"), this);
    QPushButton* describe = button(QStringLiteral("Describe…"), this);
    describe->setIcon(SymbolIcons::icon(u"sparkles", 14, Theme::text()));
    QPushButton* copy = button({}, this);
    copy->setIcon(SymbolIcons::icon(u"doc.on.doc", 14, Theme::text()));
    copy->setToolTip(QStringLiteral("Copy Prompt for “Describe Clips”"));
    rows_[3] = row({favourite, describe, copy});
    layout->addLayout(rows_[3]);
    // The ids are gathered at the click and not when connecting, so a pick changed since then is
    // the one rated.
    connect(favourite, &QPushButton::clicked, &editor_, [this] { editor_.rate(ids(), 1); });
    connect(describe, &QPushButton::clicked, &editor_, [this] { editor_.describeClips(ids(), true); });
    connect(copy, &QPushButton::clicked, &editor_, [this] {
        QStringList tags;
        // The prompt names the clips by their tags in picking order, joined with a comma and a
        // space.
        for (const Clip& clip : clips_) tags << QString::fromStdString(clip.tag());
        editor_.copyPrompt(KitId::describeClips, tags.join(QStringLiteral(", ")).toStdString());
    });
    layout->addStretch(1);

    connect(&Keys::shared(), &Keys::bindingsChanged, this, &PickedClips::showKeys);
    showKeys();
    setClips(std::move(clips));
}

void PickedClips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSpacing();
}

QSize PickedClips::minimumSizeHint() const { return {QWidget::minimumSizeHint().width(), rowsHeight()}; }

int PickedClips::rowsHeight() const {
    int rows = 0;
    // A layout's size hint leaves out hidden widgets, so the sum can change when setClips shows or
    // hides stills.
    for (const QLayout* each : rows_) rows += each->sizeHint().height();
    return rows;
}

void PickedClips::fitSpacing() {
    // A short viewer (a laptop's screen) has less room than the rows with their full spacing: the
    // spacing gives way before the rows do, so that they never squeeze into one another. Shorter
    // still, the viewer scrolls the panel, which keeps its least height.
    const int rows = rowsHeight();
    // Two paddings and the three gaps between four rows: 2 * 16 + 3 * 12 = 68. A row added to
    // rows_ is counted by itself.
    constexpr int fullGaps = 2 * padding + (static_cast<int>(std::tuple_size_v<decltype(rows_)>) - 1) * rowSpacing;
    // With 34 pixels beyond the rows the share is 0.5, giving gaps of 6 and a top and bottom
    // padding of 8. No spare height gives 0; more than 68 gives 1, and the outer stretches take
    // the rest. Rounding down keeps the sum within the height.
    const double share = std::clamp(static_cast<double>(height() - rows) / fullGaps, 0.0, 1.0);
    const auto part = [share](int full) { return static_cast<int>(full * share); };
    layout_->setSpacing(part(rowSpacing));
    layout_->setContentsMargins(padding, part(padding), padding, part(padding));
}

std::vector<Uuid> PickedClips::ids() const {
    std::vector<Uuid> ids;
    for (const Clip& clip : clips_) ids.push_back(clip.id);
    return ids;
}

void PickedClips::showKeys() {
    const auto key = [](Command command) { return Keys::label(Keys::shared().key(command)); };
    addToEnd_->setText(QStringLiteral("Add to End (%1)").arg(key(Command::addToEnd)));
    insert_->setText(QStringLiteral("Insert (%1)").arg(key(Command::insert)));
}

void PickedClips::setClips(std::vector<Clip> clips) {
    clips_ = std::move(clips);
    double total = 0;
    for (const Clip& clip : clips_) total += clip.end - clip.start;
    for (std::size_t i = 0; i < stills_.size(); ++i) {
        const bool shown = i < clips_.size();
        stills_[i]->setVisible(shown);
        if (shown) {
            const Clip& clip = clips_[i];
            // A clip with marks is pictured at its first mark, one without at its start.
            stills_[i]->setMoment(clip.source, clip.marks.empty() ? clip.start : clip.marks.front());
        }
    }
    // Signed on purpose: two clips give -4, which hides the label, where an unsigned difference
    // would wrap to a huge count. Eight clips show "+2".
    const auto beyond = static_cast<qsizetype>(clips_.size()) - shownStills;
    more_->setVisible(beyond > 0);
    more_->setText(QStringLiteral("+") + QString::number(beyond));
    count_->setText(QString::number(clips_.size()) + QStringLiteral(" clips picked"));
    total_->setText(lengthText(total) + QStringLiteral(" together, in the order you clicked them"));
    // The stills shown or not change the rows' height, and with it the room left between them.
    fitSpacing();
}

}  // namespace tarvi

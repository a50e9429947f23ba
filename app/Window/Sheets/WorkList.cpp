/*
 * Fills the popup with the running job and the newest log entries, rebuilding all of it each time.
 * refresh() first empties the stack through clear(), then adds the job's line if the queue has a
 * label, then one row() per entry, or a single sentence when there are none. It runs from
 * showEvent() and, while the list is visible, on each change of the label. The static functions
 * turn an entry's cost, start and state into what row() shows.
 */
#include "app/Window/Sheets/WorkList.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"
#include "app/Window/Controls/ShapedText.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

constexpr int kInset = 12;
constexpr int kSpacing = 8;
constexpr int kListSymbolSide = 14;

// The warning colour of the desktop's palette family.
const QColor& orange() {
    static const QColor colour(255, 149, 0);
    return colour;
}

QLabel* text(const QString& content, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(content);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The locale's abbreviated date: its long form without the weekday, the month shortened.
QString abbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // US English gives "dddd, MMMM d, yyyy", which loses its weekday here and becomes "MMM d,
    // yyyy" below.
    format.remove(QRegularExpression(QStringLiteral("dddd[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

}  // namespace

WorkList::WorkList(Editor& editor, QWidget* parent)
    : QFrame(parent, Qt::Popup), editor_(editor), stack_(new QVBoxLayout(this)) {
    // The click that closes the list is not handed on: a click on the work button only closes it.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kWidth);
    setFont(Theme::font());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::header());
    setPalette(colours);
    stack_->setContentsMargins(kInset, kInset, kInset, kInset);
    stack_->setSpacing(kSpacing);
    // The popup grows and shrinks with its rows as refresh() swaps them.
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    connect(&editor_.work(), &Work::labelChanged, this, [this] {
        // A hidden list is left stale, since showEvent() rebuilds it anyway.
        if (isVisible()) refresh();
    });
}

QString WorkList::costText(const std::optional<double>& cost) {
    // A missing cost is "Free", while a cost of 0 reads "$0.000".
    return cost ? QString::fromStdString(NumberText::formatted("$%.3f", *cost)) : QStringLiteral("Free");
}

QString WorkList::detailText(const Activity& entry, const QLocale& locale, const QTimeZone& zone) {
    // The clamp comes before the cast because a double out of range for qint64 has no defined
    // result. Its limit of 1e13 seconds gives 1e16 milliseconds, which fits.
    const QDateTime started =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::clamp(entry.started.unix(), -1e13, 1e13) * 1000), zone);
    const bool english = locale.language() == QLocale::English;
    const QString when = locale.toString(started.date(), abbreviatedDateFormat(locale)) +
                         (english ? QStringLiteral(" at ") : QStringLiteral(" ")) +
                         locale.toString(started.time(), QLocale::ShortFormat);
    return entry.engine ? QString::fromStdString(*entry.engine) + QStringLiteral(" · ") + when : when;
}

WorkList::Mark WorkList::markOf(const std::string& state) {
    if (state == "done") return {"checkmark.circle", false};
    if (state == "stopped") return {"stop.circle", true};
    // Every state but the two above lands here, an unknown one too, so nothing unfamiliar passes
    // as done.
    return {"exclamationmark.triangle", true};
}

void WorkList::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    refresh();
}

void WorkList::clear() {
    // takeAt() hands over the item, which does not own its widget, so both are disposed of here.
    while (QLayoutItem* item = stack_->takeAt(0)) {
        // deleteLater() matters because Stop's click can lead here by way of labelChanged, and the
        // button must outlive the handling of its own click.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

void WorkList::refresh() {
    clear();
    if (const auto& label = editor_.work().label()) {
        auto* running = new QWidget;
        auto* line = new QHBoxLayout(running);
        line->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new QProgressBar;
        // A range of 0 to 0 makes the bar a busy indicator with no percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(40, 6);
        line->addWidget(spinner);
        auto* name = text(*label, Theme::font(), Theme::text());
        // A long name gets the width that is left instead of pushing Stop out of the list.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        auto* stop = new QPushButton(QStringLiteral("Stop"));
        stop->setFont(Theme::small());
        connect(stop, &QPushButton::clicked, this, [this] { editor_.work().stop(); });
        line->addWidget(stop);
        stack_->addWidget(running);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        stack_->addWidget(divider);
    }
    // Without a package there is no log to read, and the list shows the sentence for an empty one.
    const std::vector<Activity> entries =
        editor_.package() ? Activity::newest(*editor_.package(), kShown) : std::vector<Activity>();
    if (entries.empty()) stack_->addWidget(text(QStringLiteral("Nothing has run in this project yet"), Theme::font(), Theme::secondary()));
    for (const Activity& entry : entries) stack_->addWidget(row(entry));
}

// The row is made without a parent; refresh() gives it one by adding it to the stack.
QWidget* WorkList::row(const Activity& entry) const {
    auto* row = new QWidget;
    row->setToolTip(QString::fromStdString(entry.error.value_or("")));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const Mark mark = markOf(entry.state);
    auto* symbol = new QLabel;
    symbol->setObjectName(QString::fromLatin1(mark.symbol));
    symbol->setPixmap(SymbolIcons::icon(QString::fromLatin1(mark.symbol), kListSymbolSide, mark.warning ? orange() : Theme::secondary())
                          .pixmap(kListSymbolSide, kListSymbolSide));
    line->addWidget(symbol);
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    auto* title = text(ShapedText::prefix(entry.title), Theme::font(), Theme::text());
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    words->addWidget(title);
    words->addWidget(text(detailText(entry), Theme::small(), Theme::tertiary()));
    line->addLayout(words, 1);
    // The interface font's figures are of one width, so the costs line up.
    line->addWidget(text(costText(entry.cost), Theme::small(), Theme::secondary()));
    return row;
}

}  // namespace tarvi

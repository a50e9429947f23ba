/*
 * Lays out settings as a scrolling column of sections, and each section as a column of rows.
 * addSection() wraps a section and its optional header in a block and puts it above the stretch
 * that ends the column. addRow() and addWide() both build their rows through rowAround(), so
 * margins, height and tooltip are alike. Each row is a direct child of its section, and
 * paintEvent() relies on the rows' places in the layout to draw the panel and the lines between
 * them.
 */
#include "app/Settings/SettingsForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int outerMargin = 20;
constexpr int sectionGap = 16;
constexpr int headerGap = 6;
constexpr int rowPadding = 10;
constexpr int rowHeight = 30;
constexpr double cornerRadius = 8;
// The object name addRow() gives a row's label and labelOf() searches for; the two must agree.
const char* const labelName = "formRowLabel";

QFont sized(int pixels, QFont::Weight weight) {
    QFont font = Theme::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QWidget* rowAround(QWidget* section, QWidget* label, QWidget* content, const QString& help, FormSection::Span span) {
    auto* row = new QWidget(section);
    row->setMinimumHeight(rowHeight);
    row->setToolTip(help);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(rowPadding, 4, rowPadding, 4);
    line->setSpacing(12);
    if (label != nullptr) line->addWidget(label, 0, Qt::AlignVCenter);
    // Both ways give the content all the spare width. Without a horizontal alignment it stretches
    // over that width; with AlignRight it keeps its own size and sits at the end.
    if (span == FormSection::Span::fill) line->addWidget(content, 1, Qt::AlignVCenter);
    else line->addWidget(content, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Shown at once, also when added to a section already on screen.
    row->setVisible(true);
    return row;
}

}  // namespace

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the rows' controls, not to the form round them, and the form scrolls to show
    // the control that has the keys.
    setFocusPolicy(Qt::NoFocus);
    auto* inside = new QWidget;
    inside->setAutoFillBackground(false);
    column_ = new QVBoxLayout(inside);
    column_->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    column_->setSpacing(sectionGap);
    // Takes up the height the sections leave, so that they stay together at the top. It must
    // remain the last item, as addSection() inserts in front of it.
    column_->addStretch(1);
    setWidget(inside);
    viewport()->setAutoFillBackground(false);
    // However the keys came (Tab from outside the form round to its first row among them), the
    // control that took them is shown.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application, so focus moving in other windows or outside
        // this form is passed over. `now` is null when no widget has the focus.
        if (now && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
    });
}

SettingsForm* SettingsForm::filling(QWidget& pane, QSize size) {
    pane.setFixedSize(size);
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    column->addWidget(form);
    return form;
}

FormSection* SettingsForm::addSection(const QString& header) {
    auto* section = new FormSection;
    addSection(header, section);
    return section;
}

void SettingsForm::addSection(const QString& header, FormSection* section) {
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(headerGap);
    if (!header.isEmpty()) {
        QLabel* title = label(header, sized(12, QFont::DemiBold), Theme::secondary());
        title->setContentsMargins(rowPadding, 0, 0, 0);
        stack->addWidget(title);
    }
    stack->addWidget(section);
    // count() - 1 is the place of the closing stretch: with two sections and the stretch the count
    // is 3, and the new block goes in at index 2, after both sections.
    column_->insertWidget(column_->count() - 1, block);
}

const QFont& SettingsForm::rowFont() {
    // Made at the first call and kept for the rest of the run, so that call must come when Theme
    // can already supply its font.
    static const QFont font = sized(13, QFont::Normal);
    return font;
}

const QFont& SettingsForm::callout() {
    static const QFont font = sized(12, QFont::Normal);
    return font;
}

const QColor& SettingsForm::good() {
    static const QColor colour(48, 209, 88);
    return colour;
}

const QColor& SettingsForm::warning() {
    static const QColor colour(255, 159, 10);
    return colour;
}

QLabel* SettingsForm::label(const QString& text, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(font);
    // Changing a copy of the label's own palette leaves its other colours as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QString SettingsForm::shown(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

FormSection::FormSection(QWidget* parent) : QWidget(parent) {
    setFont(SettingsForm::rowFont());
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 2, 0, 2);
    rows_->setSpacing(1);
}

QWidget* FormSection::addRow(const QString& label, QWidget* content, const QString& help, Span span) {
    auto* title = new QLabel(label);
    title->setObjectName(labelName);
    // An empty label stays in the row but hidden, so labelOf() still finds it.
    title->setVisible(!label.isEmpty());
    QWidget* row = rowAround(this, title, content, help, span);
    rows_->addWidget(row);
    return row;
}

QWidget* FormSection::addWide(QWidget* content, const QString& help) {
    QWidget* row = rowAround(this, nullptr, content, help, Span::fill);
    rows_->addWidget(row);
    return row;
}

void FormSection::clearRows() {
    while (rows_->count() > 0) {
        // takeAt() hands over the layout item, which the unique_ptr deletes; the item does not own
        // its widget, so the row is dealt with separately. It is hidden first, because
        // deleteLater() leaves it alive until control is back in the event loop.
        const std::unique_ptr<QLayoutItem> item(rows_->takeAt(0));
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
    }
}

// Only direct children are searched, so a label inside the row's content is never taken for the
// row's own. A row made by addWide() gives null.
QLabel* FormSection::labelOf(QWidget* row) { return row->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly); }

void FormSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::header());
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Without smoothing, the lines stay one crisp pixel instead of blurring over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Theme::faded(Theme::text(), 0.08));
    bool first = true;
    for (int index = 0; index < rows_->count(); ++index) {
        const QWidget* row = rows_->itemAt(index)->widget();
        // isVisibleTo() asks whether the row would show if the section did, so only rows hidden on
        // their own account are left out.
        if (row == nullptr || !row->isVisibleTo(this)) continue;
        // The line lies in the one-pixel gap the layout leaves above a row. With a first row at y
        // 2 and 30 high, the second starts at 33 and its line is drawn at 32. The first visible
        // row gets none, whichever row that is.
        if (!first) painter.drawLine(rowPadding, row->y() - 1, width() - rowPadding, row->y() - 1);
        first = false;
    }
}

}  // namespace tarvi

/*
 * Builds a fixed-height title bar out of labels in a horizontal row and paints its background by
 * hand. The constructor settles the row's order once: back link, title, subtitle, a stretch, then
 * the trailing widget. Later changes go only through the two setters, which alter the labels in
 * place and leave the row as it was built.
 */
#include "app/Window/Controls/PaneHeader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

constexpr int headerHeight = 28;
constexpr int headerSidePadding = 10;
constexpr int headerSpacing = 6;
constexpr int afterBack = 4;

// The back link: a left chevron and the place's name, in the accent colour, clickable over its
// whole rectangle.
class BackLink : public QAbstractButton {
public:
    BackLink(const QString& name, QWidget* parent) : QAbstractButton(parent) {
        setText(name);
        setFont(Theme::font());
        setToolTip(QStringLiteral("Back to ") + name);
        // Neither a click nor Tab moves the keyboard focus here, so the focus stays where the user
        // had it.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override {
        // Must agree with the offsets in paintEvent: the text starts at 12 + 2 = 14, so a name 40
        // pixels wide asks for 54.
        return {static_cast<int>(chevronSide) + gap + fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF chevron(0, 0, chevronSide, height());
        SymbolIcons::paint(painter, chevron, chevronSide, QStringLiteral("chevron.left"), Theme::accent());
        painter.setPen(Theme::accent());
        painter.drawText(rect().adjusted(static_cast<int>(chevronSide) + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr double chevronSide = 12;  // a symbol of the 10-point system font
    static constexpr int gap = 2;
};

}  // namespace

PaneHeader::PaneHeader(const QString& title, const std::optional<QString>& subtitle, std::optional<Back> back,
                       QWidget* trailing, QWidget* parent)
    : QWidget(parent),
      title_(new ElidedLabel(title, Theme::title(), Theme::text(), Qt::ElideMiddle, this)),
      subtitle_(new ElidedLabel(subtitle.value_or(QString()), Theme::font(), Theme::secondary(), Qt::ElideRight, this)) {
    setFixedHeight(headerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(headerSidePadding, 0, headerSidePadding, 0);
    row->setSpacing(headerSpacing);
    if (back) {
        auto* link = new BackLink(back->name, this);
        // `back` is the constructor's own copy, so its function can be moved into the connection,
        // which lives as long as the link and this header. An empty function makes the click do
        // nothing.
        connect(link, &QAbstractButton::clicked, this, [go = std::move(back->go)] {
            if (go) go();
        });
        row->addWidget(link, 0, Qt::AlignVCenter);
        row->addSpacing(afterBack);
    }
    row->addWidget(title_, 0, Qt::AlignVCenter);
    // The subtitle (a length, a count) is never cut: a narrow header shortens the title alone.
    subtitle_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(subtitle_, 0, Qt::AlignVCenter);
    subtitle_->setVisible(subtitle.has_value());
    // Takes up the spare width, which pushes the trailing widget to the right end.
    row->addSpacerItem(new QSpacerItem(headerSpacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void PaneHeader::setTitle(const QString& title) { title_->setText(title); }

// No subtitle hides the label, while an empty one leaves it visible with no text. The label exists
// from construction on, so a subtitle can also appear later.
void PaneHeader::setSubtitle(const std::optional<QString>& subtitle) {
    subtitle_->setText(subtitle.value_or(QString()));
    subtitle_->setVisible(subtitle.has_value());
}

void PaneHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::header());
    // The lowest pixel row, y = 27 at a height of 28, drawn after the background so that it stays
    // on top.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::line());
}

}  // namespace tarvi

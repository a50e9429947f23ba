/*
 * Shows a foldable section whose state lives in a shared store rather than in the click handler. A
 * click on the header only writes the flipped state to FoldStates; the store's changed signal then
 * leads each section with that title to applyFold(), which turns the chevron and builds or
 * destroys the content. The constructor reads the stored state first and builds content only for
 * an open section.
 */
#include "app/Window/Controls/InspectorSection.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int sidePadding = 12;
constexpr int endPadding = 10;
constexpr int spacing = 6;
constexpr double lineOpacity = 0.6;
constexpr int turnMilliseconds = 150;

}  // namespace

// The header row: the title at the left, the chevron at the right, pointing down while open and
// to the right while folded. The whole row takes clicks.
class FoldHeader : public QAbstractButton {
public:
    FoldHeader(const QString& title, bool folded, QWidget* parent) : QAbstractButton(parent), angle_(angleFor(folded)) {
        setText(title);
        setFont(Theme::title());
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        turn_.setDuration(turnMilliseconds);
        turn_.setEasingCurve(QEasingCurve::OutQuad);
        connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
            angle_ = angle.toDouble();
            update();
        });
    }

    // Turns the chevron, with the short animation when the header is on screen.
    void setFolded(bool folded) {
        // A turn still running would go on overwriting the angle set at once below for a hidden
        // header.
        turn_.stop();
        if (!isVisible()) {
            angle_ = angleFor(folded);
            update();
            return;
        }
        // Starts from the angle now shown, so a click in mid-turn reverses smoothly: from -40 back
        // to -90, say, without a jump to 0.
        turn_.setStartValue(angle_);
        turn_.setEndValue(angleFor(folded));
        turn_.start();
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + gap + static_cast<int>(chevronSide),
                std::max(fontMetrics().height(), static_cast<int>(chevronSide))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The title gets what the chevron and gap leave: 185 of a width of 200, and is elided
        // beyond that.
        const int textWidth = width() - gap - static_cast<int>(chevronSide);
        painter.setPen(Theme::text());
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
        const QRectF chevron(width() - chevronSide, (height() - chevronSide) / 2, chevronSide, chevronSide);
        // Rotates about the chevron's own centre; without the two translations it would swing
        // around the header's top left corner.
        painter.translate(chevron.center());
        painter.rotate(angle_);
        painter.translate(-chevron.center());
        SymbolIcons::paint(painter, chevron, chevronSide, QStringLiteral("chevron.down"), Theme::tertiary());
    }

private:
    // The symbol points down unrotated, and a negative angle turns it counter-clockwise, so -90
    // points right.
    static double angleFor(bool folded) { return folded ? -90 : 0; }

    static constexpr double chevronSide = 11;  // a symbol of the 9-point system font
    static constexpr int gap = 4;
    double angle_;
    QVariantAnimation turn_;
};

InspectorSection::InspectorSection(const QString& title, bool startsFolded, Content content, FoldStates& folds, QWidget* parent)
    : QWidget(parent),
      title_(title),
      build_(std::move(content)),
      folds_(folds),
      folded_(folds.folded(title, startsFolded)),
      column_(new QVBoxLayout(this)),
      header_(new FoldHeader(title, folded_, this)) {
    column_->setContentsMargins(sidePadding, endPadding, sidePadding, endPadding);
    column_->setSpacing(spacing);
    column_->addWidget(header_);
    connect(header_, &QAbstractButton::clicked, this, [this] { folds_.setFolded(title_, !folded_); });
    connect(&folds_, &FoldStates::changed, this, [this](const QString& changedTitle, bool folded) {
        // The second test keeps a repeated state from rebuilding content that is already open,
        // which would lose whatever its widgets hold.
        if (changedTitle == title_ && folded != folded_) applyFold(folded);
    });
    // A folded start needs no call: the header was made with its folded angle and content_ is
    // still null.
    if (!folded_) applyFold(false);
}

QWidget* InspectorSection::header() const { return header_; }

void InspectorSection::applyFold(bool folded) {
    folded_ = folded;
    header_->setFolded(folded);
    if (folded) {
        // Deleting the widget also takes it out of the layout and the section's children, so it is
        // not deleted twice.
        content_.reset();
    } else if (build_) {
        content_ = build_();
        if (content_) column_->addWidget(content_.get());
    }
}

void InspectorSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::faded(Theme::line(), lineOpacity));
}

}  // namespace tarvi

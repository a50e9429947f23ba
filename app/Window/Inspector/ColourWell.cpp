#include "app/Window/Inspector/ColourWell.h"

#include <QColorDialog>
#include <QPainter>

#include "app/Window/Inspector/HexColour.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

constexpr QSize kWellSize{44, 18};
constexpr double kCornerRadius = 3;

QColor qColour(const std::string& hex) {
    const HexColour colour = HexColour::read(hex);
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue));
}

std::string hexOf(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return HexColour{rgb.redF(), rgb.greenF(), rgb.blueF()}.hex();
}

}  // namespace

ColourWell::ColourWell(const std::string& hex, QString help, Picked picked, QWidget* parent)
    : QAbstractButton(parent), hex_(hex), picked_(std::move(picked)) {
    setToolTip(help);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ColourWell::openDialog);
}

ColourWell::~ColourWell() {
    if (dialog_) dialog_->deleteLater();
}

void ColourWell::setHex(const std::string& hex) {
    if (hex == hex_) return;
    hex_ = hex;
    update();
}

QSize ColourWell::sizeHint() const { return kWellSize; }

void ColourWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::line(), 1));
    painter.setBrush(qColour(hex_));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

void ColourWell::openDialog() {
    if (!dialog_) {
        // A window of its own beside the project window; it closes with the well.
        dialog_ = new QColorDialog(qColour(hex_));
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->setOption(QColorDialog::NoButtons);
        dialog_->setWindowTitle(toolTip());
        connect(dialog_, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
            const std::string hex = hexOf(colour);
            if (hex == hex_) return;
            hex_ = hex;
            update();
            picked_(hex);
        });
    }
    dialog_->show();
    dialog_->raise();
}

}  // namespace tarvi

#include "app/Window/Controls/SymbolIcons.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

// The resources of a static library are registered by hand, outside any namespace.
static void registerIconResources() { Q_INIT_RESOURCE(icons); }

namespace tarvi::SymbolIcons {
namespace {

// Larger icons than this are never asked for; the bound keeps the mask's size in range.
constexpr double maximumSide = 1024;

struct Icon {
    const char* symbol;
    const char* file;  // without ".svg"
    bool filled;       // the symbol's solid form: the outline's closed shapes are filled too
};

// Each symbol a view names, with the nearest line icon.
constexpr Icon icons[] = {
    {"arrow.clockwise", "rotate-cw", false},
    {"arrow.left.and.right", "move-horizontal", false},
    {"arrow.right.and.line.vertical.and.arrow.left", "arrows-to-axis-vertical", false},
    {"arrow.turn.down.right", "corner-down-right", false},
    {"arrow.up", "arrow-up", false},
    {"bookmark", "bookmark", false},
    {"bookmark.fill", "bookmark", true},
    {"captions.bubble", "captions", false},
    {"checkmark.circle", "circle-check", false},
    {"checkmark.circle.fill", "circle-check", false},
    {"chevron.down", "chevron-down", false},
    {"chevron.left", "chevron-left", false},
    {"clock.arrow.circlepath", "rotate-ccw-clock", false},
    {"cursorarrow", "mouse-pointer-2", false},
    {"cursorarrow.motionlines", "mouse-pointer-click", false},
    {"doc.on.doc", "copy", false},
    {"dot.radiowaves.left.and.right", "radio", false},
    {"exclamationmark.triangle", "triangle-exclamation-point", false},
    {"exclamationmark.triangle.fill", "triangle-exclamation-point", false},
    {"eye", "eye", false},
    {"eye.slash", "eye-off", false},
    {"film", "film", false},
    {"film.stack", "clapperboard", false},
    {"folder", "folder", false},
    {"gearshape", "settings", false},
    {"globe", "globe", false},
    {"hand.raised", "hand", false},
    {"info.circle", "info", false},
    {"keyboard", "keyboard", false},
    {"lightbulb", "lightbulb", false},
    {"list.bullet", "list", false},
    {"minus.circle", "circle-minus", false},
    {"minus.magnifyingglass", "zoom-out", false},
    {"music.note.list", "list-music", false},
    {"pause.fill", "pause", true},
    {"pencil.circle.fill", "pencil", false},
    {"person.fill", "user", true},
    {"play.fill", "play", true},
    {"plus", "plus", false},
    {"plus.rectangle.on.folder", "folder-plus", false},
    {"point.3.connected.trianglepath.dotted", "waypoints", false},
    {"questionmark.bubble", "message-circle-question-mark", false},
    {"questionmark.folder", "folder-search", false},
    {"rectangle.dashed", "square-dashed", false},
    {"rectangle.on.rectangle", "gallery-horizontal", false},
    {"rectangle.split.1x2", "rows-2", false},
    {"scissors", "scissors", false},
    {"sidebar.left", "panel-left", false},
    {"sidebar.right", "panel-right", false},
    {"slider.horizontal.3", "sliders-horizontal", false},
    {"sparkles", "sparkles", false},
    {"speaker.slash.fill", "volume-x", false},
    {"speaker.wave.1.fill", "volume", false},
    {"speaker.wave.2", "volume-1", false},
    {"speaker.wave.2.fill", "volume-1", false},
    {"speaker.wave.3.fill", "volume-2", false},
    {"square.3.layers.3d", "layers", false},
    {"square.and.arrow.up", "share", false},
    {"square.grid.2x2", "layout-grid", false},
    {"square.stack", "square-stack", false},
    {"square.stack.3d.down.right", "layers-2", false},
    {"star", "star", false},
    {"star.fill", "star", true},
    {"stop.circle", "circle-stop", false},
    {"stop.fill", "square", true},
    {"text.alignleft", "text-align-start", false},
    {"text.bubble", "message-square-text", false},
    {"tray.full", "inbox", false},
    {"xmark.circle", "circle-x", false},
};

void ensureResources() {
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
}

const Icon* iconFor(QStringView symbol) {
    for (const Icon& icon : icons)
        if (symbol == QLatin1String(icon.symbol)) return &icon;
    return nullptr;
}

QString pathOf(const Icon& icon) { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon.file)); }

// One parsed renderer per symbol, kept for the program's life.
QSvgRenderer* rendererFor(const Icon& icon) {
    static std::map<const Icon*, std::unique_ptr<QSvgRenderer>> renderers;
    auto& renderer = renderers[&icon];
    if (renderer) return renderer.get();
    ensureResources();
    renderer = std::make_unique<QSvgRenderer>();
    QFile file(pathOf(icon));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        if (icon.filled) svg.replace("fill=\"none\"", "fill=\"#000\"");
        renderer->load(svg);
    }
    return renderer.get();
}

// The icon's shape drawn as a mask, then coloured, so that a colour with alpha stays even where
// strokes overlap.
QImage drawnMask(QSvgRenderer& renderer, int pixels, double scale, const QColor& colour) {
    QImage mask(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&maskPainter, QRectF(0, 0, pixels, pixels));
    maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    maskPainter.fillRect(mask.rect(), colour);
    maskPainter.end();
    mask.setDevicePixelRatio(scale);
    return mask;
}

// The coloured masks of list-sized icons, kept: a list repaints the same few icons on every row,
// and drawing an SVG costs many times a copy of its pixels. Bounded: full, it starts over.
QImage maskFor(const Icon& icon, QSvgRenderer& renderer, int pixels, double scale, const QColor& colour) {
    constexpr int largestKept = 128;
    constexpr std::size_t mostKept = 256;
    if (pixels > largestKept) return drawnMask(renderer, pixels, scale, colour);
    using Key = std::tuple<const Icon*, int, double, quint64>;
    static std::map<Key, QImage> kept;
    const Key key{&icon, pixels, scale, static_cast<quint64>(colour.rgba64())};
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    if (kept.size() >= mostKept) kept.clear();
    return kept.emplace(key, drawnMask(renderer, pixels, scale, colour)).first->second;
}

// A crossed frame in the symbol's place, so a missing icon shows without breaking the layout.
void paintPlaceholder(QPainter& painter, const QRectF& square, const QColor& colour) {
    const QRectF frame = square.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 2, 2);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
}

}  // namespace

std::optional<QString> resourceFor(QStringView symbol) {
    const Icon* icon = iconFor(symbol);
    if (!icon) return std::nullopt;
    ensureResources();
    return pathOf(*icon);
}

void paint(QPainter& painter, const QRectF& box, double side, QStringView symbol, const QColor& colour) {
    if (!(side >= 1 && side <= maximumSide)) return;
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    const Icon* icon = iconFor(symbol);
    QSvgRenderer* renderer = icon ? rendererFor(*icon) : nullptr;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!renderer || !renderer->isValid()) {
        paintPlaceholder(painter, square, colour);
        painter.restore();
        return;
    }
    // The mask has the density the icon lands on (a high-density screen, a scaled picture of the
    // widget).
    const QTransform& toDevice = painter.deviceTransform();
    const double deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = std::clamp(std::max(deviceRatio, std::hypot(toDevice.m11(), toDevice.m12())), 1.0, 16.0);
    const int pixels = static_cast<int>(std::ceil(side * scale));
    painter.drawImage(square.topLeft(), maskFor(*icon, *renderer, pixels, scale, colour));
    painter.restore();
}

QIcon icon(QStringView symbol, int side, const QColor& colour) {
    QIcon made;
    // Drawn for the common screen densities, so the icon stays sharp where it lands.
    for (const int density : {1, 2, 3}) {
        QPixmap picture(side * density, side * density);
        picture.setDevicePixelRatio(density);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(painter, QRectF(0, 0, side, side), side, symbol, colour);
        painter.end();
        made.addPixmap(picture);
    }
    return made;
}

}  // namespace tarvi::SymbolIcons

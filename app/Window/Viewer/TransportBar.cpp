/*
 * Lays out and paints a caller's strip above a row with a play button, a time text and a length
 * label. The button and the label are child widgets, while the time is painted straight onto the
 * bar, so its rectangle is worked out from the current text whenever it is needed. A change of
 * span or frame rate goes through showSpan(), which resets the label, lays the row out again and
 * asks for a repaint of the time. A change of time asks for that repaint alone.
 */
#include "app/Window/Viewer/TransportBar.h"

#include <QAbstractButton>
#include <algorithm>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "app/Editor/Keys.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/Timecode.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int sidePadding = 8;
constexpr int abovePadding = 6;
constexpr int gap = 4;
constexpr int controlsHeight = 28;
constexpr int belowPadding = 2;
constexpr QSize buttonSize{30, 24};
constexpr double transportSymbolSide = 16;  // a symbol of the 14-point system font
constexpr int gapAround = 6;

// Built on the first call and then kept, since fonts can be looked up only once the application
// object exists, which rules out a plain constant. timeRect() measures with this font and
// paintEvent() draws with it, so the two must stay the same.
const QFont& timeFont() {
    static const QFont font = [] {
        QFont made = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        made.setPixelSize(17);
        made.setWeight(QFont::Light);
        return made;
    }();
    return font;
}

}  // namespace

// The play/pause button: the symbol of what a press does now, with the key in its tooltip.
class PlayButton : public QAbstractButton {
public:
    PlayButton(Playback& playback, QWidget* parent) : QAbstractButton(parent), playback_(playback) {
        setFixedSize(buttonSize);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        // A click only asks the player to toggle. The symbol changes when the player reports its
        // rate, so it shows the player's state and not the click.
        connect(this, &QAbstractButton::clicked, this, [this] { playback_.playPause(); });
        connect(&playback_, &Playback::rateChanged, this, &PlayButton::follow);
        connect(&Keys::shared(), &Keys::bindingsChanged, this, &PlayButton::follow);
        follow();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = isEnabled() ? Theme::text() : Theme::tertiary();
        SymbolIcons::paint(painter, QRectF(rect()), transportSymbolSide, playing() ? u"pause.fill" : u"play.fill", colour);
    }

private:
    // A negative rate counts as playing too; only exactly 0 shows the play symbol.
    bool playing() const { return playback_.rate() != 0; }

    void follow() {
        const QString key = Keys::label(Keys::shared().key(Command::play));
        setToolTip((playing() ? QStringLiteral("Pause (") : QStringLiteral("Play (")) + key + QStringLiteral(")"));
        update();
    }

    Playback& playback_;
};

TransportBar::TransportBar(Playback& playback, Shows shows, QWidget* bar, QWidget* parent)
    : QWidget(parent),
      playback_(playback),
      shows_(std::move(shows)),
      bar_(bar),
      play_(new PlayButton(playback, this)),
      length_(new QLabel(this)) {
    // The strip's height is read once, just below, and fixes the height of the whole: a strip 38
    // high gives 6 + 38 + 4 + 28 + 2 = 78. A strip that grew later would push the controls out of
    // the bar.
    bar_->setParent(this);
    setFixedHeight(abovePadding + bar_->height() + gap + controlsHeight + belowPadding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Digits of one width, so the length does not shift as it changes.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(Theme::font().pixelSize());
    length_->setFont(digits);
    QPalette colours = length_->palette();
    colours.setColor(QPalette::WindowText, Theme::tertiary());
    length_->setPalette(colours);
    length_->setToolTip(QStringLiteral("Length"));
    length_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(&playback_, &Playback::timeChanged, this, [this] { update(timeRect()); });
    connect(&playback_, &Playback::spanChanged, this, &TransportBar::showSpan);
    connect(&playback_, &Playback::frameRateChanged, this, &TransportBar::showSpan);
    showSpan();
}

QString TransportBar::timeText() const {
    return QString::fromStdString(Timecode::frames(shows_(playback_), playback_.frameRate()));
}

QString TransportBar::lengthText() const { return length_->text(); }

QAbstractButton& TransportBar::playButton() const { return *play_; }

// The text is set before place(), because the label's width comes from its size hint, and place()
// runs before timeRect(), which reads the label's position.
void TransportBar::showSpan() {
    const TimeRange span = playback_.span();
    length_->setText(QString::fromStdString(Timecode::frames(span.upper - span.lower, playback_.frameRate())));
    place();
    // The shown time may read from the span's start, and the rate counts its frames.
    update(timeRect());
}

QRect TransportBar::controls() const {
    return QRect(sidePadding, abovePadding + bar_->height() + gap, std::max(0, width() - 2 * sidePadding), controlsHeight);
}

// Centres the text in the row, then shifts it left of the length if needed. With a bar 220 wide, a
// text of 100 and a label of 60, centring gives 109 - 50 = 59, but the label starts at 152, so the
// time moves to 152 - 6 - 100 = 46.
QRect TransportBar::timeRect() const {
    const QRect row = controls();
    const int width = QFontMetrics(timeFont()).horizontalAdvance(timeText()) + 2;
    int left = row.center().x() - width / 2;
    // In a narrow pane the time gives way to the length rather than run under it.
    left = std::min(left, length_->x() - gapAround - width);
    // Applied last, so keeping clear of the button wins when there is no room to keep clear of
    // both.
    left = std::max(left, play_->geometry().right() + gapAround);
    return QRect(left, row.top(), width, row.height());
}

void TransportBar::resizeEvent(QResizeEvent*) { place(); }

void TransportBar::place() {
    bar_->setGeometry(sidePadding, abovePadding, std::max(0, width() - 2 * sidePadding), bar_->height());
    const QRect row = controls();
    play_->move(row.left(), row.top() + (row.height() - buttonSize.height()) / 2);
    const int lengthWidth = length_->sizeHint().width() + 4;
    // QRect::right() is the last pixel inside the row, so the 1 brings the label flush with the
    // row's true edge.
    length_->setGeometry(row.right() + 1 - lengthWidth, row.top(), lengthWidth, row.height());
}

void TransportBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::header());
    painter.fillRect(QRect(0, 0, width(), 1), Theme::line());
    painter.setFont(timeFont());
    painter.setPen(isEnabled() ? Theme::text() : Theme::tertiary());
    painter.drawText(timeRect(), Qt::AlignCenter, timeText());
}

}  // namespace tarvi

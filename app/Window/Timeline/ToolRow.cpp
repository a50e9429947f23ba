/*
 * Shows the editor's state in one row of controls and sends clicks back to it. A click calls the
 * editor, and the editor's signals bring the new state back through the refresh methods. Those are
 * split by what changes: refresh() for tools, switches and zoom, refreshVideos() for the title and
 * length, refreshPicks() and refreshToast() for the rest. The constructor makes the widgets, then
 * connects, then calls all four once, because they use the widgets without null checks. The
 * toast's label is set here, while ToastTimer decides when its time is up.
 */
#include "app/Window/Timeline/ToolRow.h"

#include <array>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Inspector/LengthText.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/LookButton.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

// One tool button's data. The strings are literals, so the pointers stay valid in the copies the
// buttons keep; the name ends up in both the object name, such as "Tool.Blade", and the tooltip.
struct ToolKind {
    Tool tool;
    Command command;
    const char* name;
    const char* symbol;
};

constexpr std::array tools{ToolKind{Tool::select, Command::select, "Select", "cursorarrow"},
                           ToolKind{Tool::trim, Command::trim, "Trim", "arrow.left.and.right"},
                           ToolKind{Tool::blade, Command::blade, "Blade", "scissors"},
                           ToolKind{Tool::hand, Command::hand, "Hand", "hand.raised"}};

constexpr double minimumZoom = 1;
constexpr double maximumZoom = 40;
constexpr int zoomWidth = 110;
// The widest the open video's title gets in its menu button; a longer title is cut short there,
// so that it never widens the window past a laptop's screen.
constexpr int videoTitleWidest = 360;
constexpr double symbolSide = 13;  // a symbol of the 11-point system font

QWidget* divider() {
    auto* bar = new QWidget;
    bar->setFixedSize(1, 16);
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Theme::line());
    bar->setPalette(colours);
    return bar;
}

void colourText(QWidget& widget, const QColor& colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    widget.setPalette(colours);
}

// A menu shown as a borderless button the size of its text.
QToolButton* menuButton(const QString& name, const QFont& font, const QColor& colour, QMenu* menu) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(font);
    // setMenu() does not take ownership; both callers make the menu a child of the row, which
    // deletes it.
    button->setMenu(menu);
    // HexArgb keeps the colour's alpha, which the default name would drop. The hidden indicator
    // takes no width, so the button stays as wide as its text and padding.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0 2px; background: transparent; color: %1; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }")
                              .arg(colour.name(QColor::HexArgb)));
    return button;
}

// The zoom slider's sign, which does nothing when clicked.
class ZoomSign : public QWidget {
public:
    ZoomSign() { setFixedSize(14, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolIcons::paint(painter, QRectF(rect()), symbolSide, u"minus.magnifyingglass", Theme::secondary());
    }
};

}  // namespace

// A tool's button: its symbol and its key, raised while it is the current tool. The whole
// 34 × 20 field takes clicks.
class ToolRow::ToolButton : public QAbstractButton {
public:
    // A click does not raise the button by itself. The action sets the editor's tool, and the look
    // changes when refresh() calls showState() with what the editor then holds.
    ToolButton(const ToolKind& kind, std::function<void()> action) : kind_(kind) {
        setObjectName(QStringLiteral("Tool.") + QLatin1String(kind.name));
        setFixedSize(34, 20);
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

    const ToolKind& kind() const { return kind_; }
    const QString& key() const { return key_; }
    bool current() const { return current_; }

    void showState(bool current, QString key) {
        // refresh() also runs on zoom changes, so an unchanged state returns before the tooltip
        // and the repaint.
        if (current == current_ && key == key_) return;
        current_ = current;
        key_ = std::move(key);
        setToolTip(QLatin1String(kind_.name) + QStringLiteral(" (") + key_ + QLatin1Char(')'));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (current_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::raised());
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        QFont font = Theme::small();
        font.setPixelSize(8);
        font.setWeight(QFont::Medium);
        const double keyWidth = QFontMetricsF(font).horizontalAdvance(key_);
        const double spacing = 3;
        // Centres symbol, gap and key as one group: with a key 6 wide, left is (34 - 13 - 3 - 6) /
        // 2 = 6, so the symbol covers 6 to 19 and the key starts at 22.
        const double left = (width() - symbolSide - spacing - keyWidth) / 2;
        SymbolIcons::paint(painter, QRectF(left, 0, symbolSide, height()), symbolSide, QString::fromLatin1(kind_.symbol),
                           current_ ? Theme::text() : Theme::secondary());
        painter.setFont(font);
        painter.setPen(Theme::tertiary());
        painter.drawText(QRectF(left + symbolSide + spacing, 0, keyWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         key_);
    }

private:
    ToolKind kind_;
    QString key_;
    bool current_ = false;
};

ToolRow::ToolRow(Editor& editor, Keys& keys, Preferences& preferences, QWidget* parent)
    : QWidget(parent), editor_(editor), keys_(keys), toastTimer_(editor, editor.clock()) {
    setObjectName(QStringLiteral("ToolRow"));
    setFixedHeight(rowHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::header());
    setPalette(colours);

    // Widgets are added from left to right. The stretch after the length label takes the spare
    // width, so the toast and what follows it sit at the right end.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    headers_ = new IconButton(QStringLiteral("sidebar.left"), editor_.headers(), {},
                              [this] { editor_.setHeaders(!editor_.headers()); });
    headers_->setObjectName(QStringLiteral("Headers"));
    row->addWidget(headers_);
    addTools(*row);
    row->addWidget(divider());
    addVideoMenu(*row);
    length_ = new QLabel;
    length_->setObjectName(QStringLiteral("Length"));
    length_->setFont(Theme::font());
    colourText(*length_, Theme::secondary());
    row->addWidget(length_);
    row->addStretch(1);
    toast_ = new ElidedLabel({}, Theme::font(), Theme::secondary(), Qt::ElideRight);
    toast_->setObjectName(QStringLiteral("Toast"));
    row->addWidget(toast_, 0);
    addPicksMenu(*row);
    look_ = new LookButton(preferences);
    row->addWidget(look_);
    addSwitches(*row);
    row->addWidget(divider());
    addZoom(*row);

    for (const auto signal : {&Editor::toolChanged, &Editor::switchesChanged, &Editor::zoomChanged})
        connect(&editor_, signal, this, &ToolRow::refresh);
    for (const auto signal : {&Editor::projectChanged, &Editor::openVideoChanged})
        connect(&editor_, signal, this, &ToolRow::refreshVideos);
    connect(&editor_, &Editor::picksChanged, this, &ToolRow::refreshPicks);
    connect(&editor_, &Editor::toastChanged, this, &ToolRow::refreshToast);
    // Key labels appear in the tooltips that refresh() sets and in the Delete entry of the picks
    // menu, so new bindings need both.
    connect(&keys_, &Keys::bindingsChanged, this, [this] {
        refresh();
        refreshPicks();
    });
    refresh();
    refreshVideos();
    refreshPicks();
    refreshToast();
}

ToolRow::~ToolRow() = default;

void ToolRow::addTools(QHBoxLayout& row) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const ToolKind& kind : tools) {
        auto* button = new ToolButton(kind, [this, tool = kind.tool] {
            if (editor_.tool() != tool) editor_.setTool(tool);
        });
        tools_.push_back(button);
        buttons->addWidget(button);
    }
    // The buttons have no parent until this call, which makes them children of the row's widget;
    // tools_ holds plain pointers to them and deletes nothing.
    row.addLayout(buttons);
}

void ToolRow::addVideoMenu(QHBoxLayout& row) {
    videoMenu_ = new QMenu(this);
    // Filled as it opens, so that changes of the project during a drag cost nothing here.
    connect(videoMenu_, &QMenu::aboutToShow, this, &ToolRow::fillVideoMenu);
    videos_ = menuButton(QStringLiteral("VideoMenu"), Theme::title(), Theme::text(), videoMenu_);
    row.addWidget(videos_);
}

void ToolRow::addPicksMenu(QHBoxLayout& row) {
    picksMenu_ = new QMenu(this);
    QFont font = Theme::font();
    font.setWeight(QFont::DemiBold);
    picks_ = menuButton(QStringLiteral("PicksMenu"), font, Theme::picked(), picksMenu_);
    picks_->setToolTip(QStringLiteral("Picked on the timeline with Ctrl or Shift or a box"));
    row.addWidget(picks_);
}

void ToolRow::addSwitches(QHBoxLayout& row) {
    skimming_ = new IconButton(QStringLiteral("cursorarrow.motionlines"), editor_.skimming(), {},
                               [this] { editor_.setSkimming(!editor_.skimming()); });
    skimming_->setObjectName(QStringLiteral("Skimming"));
    row.addWidget(skimming_);
    snapping_ = new IconButton(QStringLiteral("arrow.right.and.line.vertical.and.arrow.left"), editor_.snapping(), {},
                               [this] { editor_.setSnapping(!editor_.snapping()); });
    snapping_->setObjectName(QStringLiteral("Snapping"));
    row.addWidget(snapping_);
}

void ToolRow::addZoom(QHBoxLayout& row) {
    row.addWidget(new ZoomSign);
    // The slider is given a getter and a setter on the editor, so the editor's zoom stays the one
    // value and refresh() only has to repaint the slider.
    zoom_ = new ThinSlider({[this] { return editor_.zoom(); }, [this](const double& zoom) { editor_.setZoom(zoom); }},
                           {minimumZoom, maximumZoom});
    zoom_->setObjectName(QStringLiteral("Zoom"));
    zoom_->setFixedWidth(zoomWidth);
    zoom_->setToolTip(QStringLiteral("Zoom (Ctrl+= Ctrl+-, Shift+Z to fit)"));
    row.addWidget(zoom_);
}

QString ToolRow::key(Command command) const { return Keys::label(keys_.key(command)); }

// The tarvi:: is needed, because inside the class the plain name finds this member and not the
// free function. One cut gives "1 cut"; 0 and 3 give "0 cuts" and "3 cuts".
QString ToolRow::lengthText(double length, std::size_t cuts) {
    return tarvi::lengthText(length) + QStringLiteral(" · ") + QString::number(cuts) + QStringLiteral(" cut") +
           (cuts == 1 ? QString() : QStringLiteral("s"));
}

void ToolRow::refresh() {
    headers_->setOn(editor_.headers());
    headers_->setToolTip(editor_.headers() ? QStringLiteral("Hide Track Headers") : QStringLiteral("Show Track Headers"));
    for (ToolButton* button : tools_) button->showState(button->kind().tool == editor_.tool(), key(button->kind().command));
    skimming_->setOn(editor_.skimming());
    skimming_->setToolTip(QStringLiteral("Skimming (") + key(Command::skimming) + QLatin1Char(')'));
    snapping_->setOn(editor_.snapping());
    snapping_->setToolTip(QStringLiteral("Snapping (") + key(Command::snapping) +
                          QStringLiteral("); hold Alt to go without for one drag"));
    zoom_->update();
}

void ToolRow::refreshVideos() {
    const Video* open = editor_.video();
    const std::string_view aspect = open ? rawValue(open->aspect) : std::string_view();
    const QString title = open ? ShapedText::prefix(open->title) : QStringLiteral("No Video");
    // A title that measures 500 comes back cut to fit 360 with an ellipsis, one of 200 comes back
    // unchanged; the comparison with title below tells the two apart.
    const QString shown = videos_->fontMetrics().elidedText(title, Qt::ElideRight, videoTitleWidest);
    videos_->setText(shown);
    // A title cut short is read whole in the tooltip, above the video's tag and aspect.
    const QString whole = shown == title ? QString() : title + u'\n';
    // aspect is a view, so its size is passed along rather than relying on a closing null. With no
    // open video this branch is not evaluated and the tooltip is emptied.
    videos_->setToolTip(open ? whole + QString::fromStdString(open->tag()) + QStringLiteral(" · ") +
                                   QString::fromUtf8(aspect.data(), static_cast<qsizetype>(aspect.size()))
                             : QString());
    length_->setVisible(open != nullptr);
    if (open) length_->setText(lengthText(open->length(), open->cuts.size()));
}

// clear() deletes the old actions that belong to the menu. Each new action keeps the video's id,
// not a reference, so it stays usable should the project's list of videos change while the menu is
// open.
void ToolRow::fillVideoMenu() {
    videoMenu_->clear();
    for (const Video& video : editor_.project().videos)
        videoMenu_->addAction(ShapedText::prefix(video.title), this, [this, id = video.id] { chooseVideo(id); });
    videoMenu_->addSeparator();
    videoMenu_->addAction(QStringLiteral("New Video…"), this, [this] {
        if (editor_.present) editor_.present(EditorSheets::NewVideo{});
    });
}

// Picks made in the old video must not carry over, so both the extra picks and the main one are
// emptied around the switch. reloadVideo() comes last, so that it runs after the new video is set.
// Choosing the video that is already open goes through the same steps.
void ToolRow::chooseVideo(const Uuid& video) {
    editor_.setMorePicked({});
    editor_.setOpenVideo(video);
    editor_.setPicked(std::nullopt);
    editor_.reloadVideo(0, false);
}

// The button stands for a group: with 0 or 1 picks it hides, and its menu keeps old entries that
// it no longer offers; with 3 it reads "3 Selected". The menu is rebuilt on each change, as its
// Delete entry spells out the count and the key.
void ToolRow::refreshPicks() {
    const std::size_t count = editor_.timelinePicks().size();
    picks_->setVisible(count >= 2);
    if (count < 2) return;
    const QString number = QString::number(count);
    picks_->setText(number + QStringLiteral(" Selected"));
    picksMenu_->clear();
    picksMenu_->addAction(QStringLiteral("Delete ") + number + QStringLiteral(" Items (") + key(Command::remove) +
                              QLatin1Char(')'),
                          this, [this] { editor_.removeAllPicked(); });
    picksMenu_->addAction(QStringLiteral("Let Go (Esc)"), this, [this] {
        editor_.setMorePicked({});
        editor_.setPicked(std::nullopt);
    });
    picksMenu_->addSeparator();
    picksMenu_->addAction(SymbolIcons::icon(u"sparkles", 14, Theme::text()), QStringLiteral("Ask AI About These…"), this,
                          [this] { editor_.askAboutPicks(); });
    picksMenu_->addAction(SymbolIcons::icon(u"doc.on.doc", 14, Theme::text()), QStringLiteral("Copy Prompt"), this,
                          [this] { editor_.copyPicks(); });
}

// follow() runs for an empty toast as well, since that is how the timer learns to drop its wait. A
// toast of 90 characters gets 90 / 18 = 5 s; one of 18 would get 1 s and is held up to 2.2 s.
void ToolRow::refreshToast() {
    const std::optional<QString>& toast = editor_.toast();
    toast_->setVisible(toast.has_value());
    toast_->setText(toast.value_or(QString()));
    toastTimer_.follow();
}

// A row that leaves the screen ends a running wait early and clears the timed toast, so the text
// does not show again when the row comes back. With no wait pending, stop() does nothing.
void ToolRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    toastTimer_.stop();
}

}  // namespace tarvi

/*
 * Lays out the start screen, with the mark and two actions on the left and the recent projects on
 * the right, and takes projects dropped on it. The constructor filters the recent paths and then
 * builds both columns, which read recents_ and actions_, so those members have to be filled first.
 * Clicks and drops end in the functions of actions_. The drag handlers share the flag dropping_,
 * which paintEvent() turns into a tint over the left side.
 */
#include "app/Window/StartView.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/Window/Controls/AppMark.h"
#include "app/Window/Controls/ReturnButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/RecentRow.h"
#include "app/Window/Theme.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi {

namespace {

constexpr int kMarkSide = 116;
// Room at either end of an action for the focus ring, which goes round the action's rectangle.
constexpr int kRingRoom = 5;

// The application's mark.
class AppIcon : public QWidget {
public:
    AppIcon() { setFixedSize(kMarkSide, kMarkSide); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        AppMark::paint(painter, QRectF(rect()));
    }
};

// A symbol in the accent colour beside a semibold title; the whole label takes the click.
class StartAction : public ReturnButton {
public:
    StartAction(QString symbol, const QString& title, std::function<void()> run) : symbol_(std::move(symbol)) {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [run = std::move(run)] { if (run) run(); });
    }
    QSize sizeHint() const override {
        // The width is 5 + 34 + 12 + 5, or 56, plus the title's, measured in the font paintEvent()
        // sets and not in the widget's own. The same numbers there start the title at 51.
        return {2 * kRingRoom + 34 + 12 + QFontMetrics(Theme::title()).horizontalAdvance(text()), 30};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolIcons::paint(painter, QRectF(kRingRoom, 0, 34, height()), 22, symbol_, Theme::accent());
        painter.setFont(Theme::title());
        painter.setPen(Theme::text());
        painter.drawText(rect().adjusted(kRingRoom + 34 + 12, 0, -kRingRoom, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QString symbol_;
};

QLabel* label(const QString& text, const QFont& font, const QColor& colour) {
    auto* made = new QLabel(text);
    made->setFont(font);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, colour);
    made->setPalette(colours);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

}  // namespace

StartView::StartView(const std::vector<Path>& recents, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    // A project deleted or moved since it was last opened is left out. This is checked once, so a
    // file that vanishes later keeps its row.
    for (const Path& each : recents)
        if (Files::exists(each)) recents_.push_back(each);
    setAcceptDrops(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the left column all the width beyond the fixed one of the right.
    layout->addWidget(leftColumn(), 1);
    layout->addWidget(rightColumn());
}

QWidget* StartView::leftColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    // This stretch and the equal one at the end keep the block centred from top to bottom.
    layout->addStretch(1);
    layout->addWidget(new AppIcon, 0, Qt::AlignHCenter);
    QFont name = Theme::title();
    name.setPointSizeF(30);
    name.setBold(true);
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("Tarvi"), name, Theme::text()));
    layout->addWidget(label(QStringLiteral("Version ") + QStringLiteral(TARVI_VERSION), Theme::font(), Theme::secondary()));
    layout->addSpacing(30);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(new StartAction(QStringLiteral("plus.rectangle.on.folder"), QStringLiteral("New Project"),
                                       actions_.newProject));
    buttons->addWidget(new StartAction(QStringLiteral("folder"), QStringLiteral("Open Project"), actions_.openProject));
    layout->addLayout(buttons);
    // setAlignment() finds only a layout already added, so it has to follow addLayout().
    layout->setAlignment(buttons, Qt::AlignHCenter);
    layout->addStretch(1);
    return column;
}

QWidget* StartView::rightColumn() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("Recents"));
    // paintEvent() subtracts this same width to find where the left side ends.
    column->setFixedWidth(kListWidth);
    column->setAutoFillBackground(true);
    QPalette colours = column->palette();
    colours.setColor(QPalette::Window, Theme::pane());
    column->setPalette(colours);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    if (recents_.empty()) {
        auto* hint = label(QStringLiteral("Projects you open are listed here."), Theme::font(), Theme::tertiary());
        hint->setObjectName(QStringLiteral("RecentsHint"));
        layout->addWidget(hint, 1);
        return column;
    }
    auto* scroll = new QScrollArea;
    // Tab goes from row to row, not to the list round them; the list scrolls to the row with the keys.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(2);
    for (const Path& each : recents_) rows->addWidget(new RecentRow(each, actions_.open, actions_.showInFiles));
    // The stretch takes the spare height, so a few rows stay at the top instead of spreading.
    rows->addStretch(1);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);
    return column;
}

std::vector<Path> StartView::projectsAmong(const QList<QUrl>& dropped) {
    // extension() keeps the leading dot, so one is put before the constant. The comparison is
    // exact, and an extension in other letter case does not match.
    const std::string extension = "." + std::string(ProjectPackage::fileExtension);
    std::vector<Path> projects;
    for (const QUrl& url : dropped) {
        // Web links and the like have no local path and are passed over.
        if (!url.isLocalFile()) continue;
        const Path file = url.toLocalFile().toStdString();
        if (file.extension() == extension) projects.push_back(file);
    }
    return projects;
}

void StartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::window());
    // The left column fills no background of its own, so the tint painted here shows through
    // behind it.
    if (dropping_) painter.fillRect(QRect(0, 0, width() - kListWidth, height()), Theme::faded(Theme::accent(), 0.12));
}

void StartView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that is not accepted here brings no drop. Any URLs will do at this point; which of
    // them are projects is sorted out in dropEvent().
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    dropping_ = true;
    update();
}

void StartView::dragLeaveEvent(QDragLeaveEvent*) {
    dropping_ = false;
    update();
}

void StartView::dropEvent(QDropEvent* event) {
    // A drop sends no leave event, so the tint has to be cleared here too.
    dropping_ = false;
    update();
    const auto projects = projectsAmong(event->mimeData()->urls());
    if (projects.empty()) {
        // Ignoring the event tells the drag's source that nothing was taken.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    for (const Path& each : projects) actions_.open(each);
}

}  // namespace tarvi

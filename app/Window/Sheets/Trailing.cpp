/*
 * Builds the last controls of the toolbar and keeps Export's enabled state right. The constructor
 * lays out the volume, the Export button and two icon buttons, and ties the buttons to the actions
 * it is given. follow() runs once at the end of construction and again when the project or its
 * open video changes, since either can give or take away the cuts that Export needs. ExportButton
 * does its own measuring and drawing.
 */
#include "app/Window/Sheets/Trailing.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/VolumeControl.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kTrailingSpacing = 8;
constexpr QSize kSeparator{1, 16};

// The key of a main-menu item as the desktop writes it, in parentheses after the help text.
QString withKey(const QString& help, QKeyCombination key) {
    // NativeText spells the keys as the platform does, so Ctrl and E after "Export the open video"
    // give "Export the open video (Ctrl+E)" on Linux.
    return help + QStringLiteral(" (") + QKeySequence(key).toString(QKeySequence::NativeText) + u')';
}

QWidget* separator() {
    auto* line = new QWidget;
    line->setFixedSize(kSeparator);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, Theme::line());
    line->setPalette(colours);
    return line;
}

// "Export" with its symbol on a raised rounded field; the whole field takes clicks.
class ExportButton : public QAbstractButton {
public:
    static constexpr int kInset = 8;
    static constexpr int kHeight = 22;
    static constexpr int kGap = 4;
    static constexpr int kSymbolSide = 13;
    static constexpr double kRadius = 5;

    ExportButton() {
        setText(QStringLiteral("Export"));
        setFont(Theme::font());
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(kHeight);
    }
    QSize sizeHint() const override {
        // The width is 8 + 13 + 4 + 8, or 33, plus the text's own width, which leaves paintEvent()
        // room for symbol and text at the same offsets.
        return {kInset + kSymbolSide + kGap + fontMetrics().horizontalAdvance(text()) + kInset, kHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::raised());
        painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
        const QColor colour = isEnabled() ? Theme::text() : Theme::tertiary();
        // With a height of 22 the symbol's top lies at (22 - 13) / 2.0 = 4.5; dividing by 2.0
        // keeps the half.
        const QRectF symbol(kInset, (height() - kSymbolSide) / 2.0, kSymbolSide, kSymbolSide);
        SymbolIcons::paint(painter, symbol, kSymbolSide, u"square.and.arrow.up", colour);
        painter.setPen(colour);
        painter.drawText(QRectF(symbol.right() + kGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

}  // namespace

Trailing::Trailing(Editor& editor, const Dashboard::Actions& actions, QWidget* parent)
    : QWidget(parent), editor_(editor), export_(new ExportButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kTrailingSpacing);
    row->addWidget(new VolumeControl(editor_.volume()));
    row->addWidget(separator());
    export_->setToolTip(withKey(QStringLiteral("Export the open video"), Qt::CTRL | Qt::Key_E));
    // The action is copied into the slot, so it does not depend on the caller's Actions
    // afterwards; an empty one makes the click do nothing.
    connect(export_, &QAbstractButton::clicked, this, [run = actions.exportVideo] {
        if (run) run();
    });
    row->addWidget(export_);
    row->addWidget(separator());
    row->addWidget(new IconButton(QStringLiteral("sidebar.left"), false,
                                  withKey(QStringLiteral("Show or Hide the Sidebar"), Qt::META | Qt::CTRL | Qt::Key_S),
                                  actions.toggleSidebar));
    row->addWidget(new IconButton(QStringLiteral("sidebar.right"), false,
                                  withKey(QStringLiteral("Show or Hide the Inspector"), Qt::CTRL | Qt::ALT | Qt::Key_I),
                                  actions.toggleInspector));

    connect(&editor_, &Editor::projectChanged, this, &Trailing::follow);
    connect(&editor_, &Editor::openVideoChanged, this, &Trailing::follow);
    follow();
}

void Trailing::follow() {
    // No open video gives null here, and Export is then off, as for a video with no cuts.
    const Video* open = editor_.video();
    export_->setEnabled(open && !open->cuts.empty());
}

}  // namespace tarvi

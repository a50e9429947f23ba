/*
 * Puts one of three pages under the header: found lines, the source's notes and lines, or a hint
 * to pick a clip. Changes to the find text, the project, the held clip and the viewer's source all
 * go through refresh, which brings the notes and lines up to date and then picks the page. The
 * source held by the line list doubles as the record of what is shown, so the two lists are filled
 * again only when it differs or the project has changed. The language button follows the project's
 * language and the preferences separately.
 */
#include "app/Window/Inspector/TranscriptView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Settings/Settings.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/FoundLines.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/TranscriptLines.h"
#include "app/Window/Inspector/TranscriptNotes.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

// The values are the pages' indices in the stack, so the constructor inserts the pages in this
// order.
enum Page { foundPage, sourcePage, nothingPage };

// Whether the text holds two or more characters as the user sees them.
bool searches(const QString& text) {
    // Counts graphemes, not code units: an "e" with a combining accent is two units but one
    // boundary, so it does not search, while "ab" reaches a count of 2 and does.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (characters.toNextBoundary() != -1)
        if (++count >= 2) return true;
    return false;
}

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

TranscriptView::TranscriptView(Editor& editor, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      preferences_(preferences),
      find_(new QLineEdit),
      languageButton_(new QToolButton),
      pages_(new QStackedWidget),
      found_(new FoundLines(editor)),
      notes_(new TranscriptNotes(editor)),
      lines_(new TranscriptLines(editor)) {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    find_->setPlaceholderText(QStringLiteral("Find in every transcript"));
    find_->setClearButtonEnabled(true);
    header->addWidget(find_, 1);
    languageButton_->setIcon(SymbolIcons::icon(u"globe", 14, Theme::secondary()));
    languageButton_->setAutoRaise(true);
    languageButton_->setPopupMode(QToolButton::InstantPopup);
    auto* languages = new QMenu(languageButton_);
    // Filled on each opening, so that the names and the check mark match the project and
    // preferences of that moment.
    connect(languages, &QMenu::aboutToShow, this, [this, languages] { fillLanguages(*languages); });
    languageButton_->setMenu(languages);
    header->addWidget(languageButton_);

    auto* source = new QWidget;
    auto* sourceColumn = new QVBoxLayout(source);
    sourceColumn->setContentsMargins(0, 0, 0, 0);
    sourceColumn->setSpacing(0);
    sourceColumn->addWidget(notes_);
    sourceColumn->addWidget(lines_, 1);
    QLabel* nothing = secondaryText(QStringLiteral("Pick a clip in the browser"));
    nothing->setAlignment(Qt::AlignCenter);
    pages_->insertWidget(foundPage, found_);
    pages_->insertWidget(sourcePage, source);
    pages_->insertWidget(nothingPage, nothing);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(pages_, 1);

    connect(find_, &QLineEdit::textChanged, this, [this] { refresh(false); });
    connect(&editor_, &Editor::projectChanged, this, [this] {
        refresh(true);
        // Compared with the language last shown, so other edits leave the help text alone.
        if (editor_.project().language != language_) showLanguage();
    });
    connect(&editor_, &Editor::heldChanged, this, [this] { refresh(false); });
    connect(&editor_.source(), &Playback::sourceChanged, this, [this] { refresh(false); });
    connect(&preferences_, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String("language")) showLanguage();
    });
    refresh(true);
    showLanguage();
}

std::optional<Uuid> TranscriptView::shownSource() const {
    if (const auto& loaded = editor_.source().source()) return loaded;
    if (const Clip* held = editor_.held()) return held->source;
    return std::nullopt;
}

// A find text long enough to search wins over a source; a shorter one leaves the source page up.
TranscriptView::Content TranscriptView::content() const {
    if (searches(find_->text())) return Content::found;
    return shownSource() ? Content::source : Content::nothing;
}

void TranscriptView::refresh(bool reread) {
    const std::optional<Uuid> source = shownSource();
    // An edit can change the lines without changing the source, so reread forces the update. It
    // happens even while found lines are showing, so the source page is current once the find text
    // is cleared.
    if (reread || source != lines_->source()) {
        lines_->showSource(source);
        notes_->showSource(source);
    }
    const Content now = content();
    if (now == Content::found) search();
    pages_->setCurrentIndex(now == Content::found ? foundPage : now == Content::source ? sourcePage : nothingPage);
}

void TranscriptView::search() { found_->showFound(finder_.find(editor_.project(), find_->text().toStdString())); }

void TranscriptView::showLanguage() {
    language_ = editor_.project().language;
    languageButton_->setToolTip(QStringLiteral("Heard in ") +
                          text(Settings::languageName(LanguagePicker::spoken(editor_.project(), preferences_))));
}

void TranscriptView::fillLanguages(QMenu& menu) {
    menu.clear();
    menu.addSection(QStringLiteral("Language"));
    const std::optional<std::string>& language = editor_.project().language;
    const auto offer = [&](const QString& name, std::optional<std::string> code) {
        // The code is captured by value because the action outlives this call. No code stands for
        // a project without a language of its own, which checks the first row.
        QAction* choice = menu.addAction(name, this, [this, code] { editor_.setLanguage(code); });
        choice->setCheckable(true);
        choice->setChecked(language == code);
    };
    offer(LanguagePicker::settingsRow(preferences_), std::nullopt);
    menu.addSeparator();
    for (const auto& each : Settings::languages) offer(text(each.name), std::string(each.code));
}

void TranscriptView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // must not wipe the find text or an open correction.
    if (event->spontaneous()) return;
    // The tab starts afresh each time it is shown.
    find_->clear();
    lines_->startAfresh();
    notes_->startAfresh();
    // Comes last: clearing a find text has by then brought back the source page through
    // textChanged, and the correction field is closed. The jump is not animated.
    lines_->scrollToCurrent();
}

}  // namespace tarvi

/*
 * Turns one stored preference into rows, and edits of those rows back into that preference. The
 * preference is the only copy of the list: the row buttons and the menu build a changed list and
 * hand it to write, and none of them touches the rows. The rows are redrawn by rebuild, which runs
 * once at construction and then whenever Preferences reports a change of fontsKey, so a change
 * made elsewhere shows up by the same path.
 */
#include "app/Settings/CaptionFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Theme.h"
#include "core/Render/Fonts.h"

namespace tarvi {

namespace {

const char* const fontsKey = "captionFonts";
constexpr int nameSize = 13;

QString text(const std::string& name) { return QString::fromStdString(name); }

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

CaptionFonts::CaptionFonts(Preferences& preferences, Families installed, QWidget* parent)
    : FormSection(parent), preferences_(preferences), installed_(std::move(installed)) {
    connect(&preferences_, &Preferences::changed, this, [this](const QString& changed) {
        if (changed == QLatin1String(fontsKey)) rebuild();
    });
    rebuild();
}

std::vector<std::string> CaptionFonts::listed() const { return Fonts::listed(preferences_.string(fontsKey).value_or("")); }

// Asks installed_ anew on each call; nothing about the installed fonts is kept here.
std::vector<std::string> CaptionFonts::families() const {
    std::vector<std::string> shown = installed_();
    std::erase_if(shown, [](const std::string& name) { return name.starts_with('.'); });
    return shown;
}

std::vector<std::string> CaptionFonts::offered() const {
    const std::vector<std::string> list = listed();
    std::vector<std::string> offered = families();
    std::erase_if(offered, [&list](const std::string& name) { return contains(list, name); });
    return offered;
}

// The separator goes in only once joined holds something, so {"A", "B"} becomes "A, B" and an
// empty list is stored as an empty string.
void CaptionFonts::write(const std::vector<std::string>& list) {
    std::string joined;
    for (const std::string& name : list) joined += (joined.empty() ? "" : ", ") + name;
    preferences_.set(fontsKey, joined);
}

void CaptionFonts::rebuild() {
    const std::vector<std::string> list = listed();
    // Fetched once and passed to each entryRow, so that all rows are judged against the same set.
    const std::vector<std::string> installed = families();
    clearRows();
    for (std::size_t index = 0; index < list.size(); ++index)
        addRow(index == 0 ? QStringLiteral("Fonts") : QStringLiteral("then"), entryRow(list, index, installed), {},
               Span::fill);
    // With nothing listed the closing row is the first one and takes the "Fonts" title.
    addRow(list.empty() ? QStringLiteral("Fonts") : QStringLiteral("then"), closingRow(),
           QStringLiteral("Every caption style uses these unless it picks a font of its own. A letter the first font "
                          "has not got comes from the next one down."),
           Span::fill);
}

QWidget* CaptionFonts::entryRow(const std::vector<std::string>& list, std::size_t index,
                                const std::vector<std::string>& installed) {
    const std::string& name = list[index];
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    QFont own(text(name));
    own.setPixelSize(nameSize);
    line->addWidget(SettingsForm::label(text(name), own, Theme::text()));
    if (!contains(installed, name))
        line->addWidget(SettingsForm::label(QStringLiteral("not on this computer"), Theme::small(), SettingsForm::warning()));
    line->addStretch(1);
    // The first row has no entry above it to swap with: at 0, index - 1 would wrap around.
    if (index > 0)
        line->addWidget(new IconButton(QStringLiteral("arrow.up"), false, QStringLiteral("Try this one earlier"),
                                       [this, moved = list, index]() mutable {
                                           // Works on the button's own copy, since the list passed
                                           // in is a local of rebuild and is gone by the time of a
                                           // click.
                                           std::swap(moved[index], moved[index - 1]);
                                           write(moved);
                                       }));
    line->addWidget(new IconButton(QStringLiteral("minus.circle"), false, QStringLiteral("Take it off the list"),
                                   [this, kept = list, name]() mutable {
                                       // Every entry equal to the name goes, duplicates included.
                                       std::erase(kept, name);
                                       write(kept);
                                   }));
    return content;
}

QWidget* CaptionFonts::closingRow() {
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(SettingsForm::label(QStringLiteral("System Rounded"), SettingsForm::rowFont(), Theme::secondary()));
    line->addStretch(1);
    auto* add = new QPushButton(QStringLiteral("Add a Font"));
    auto* menu = new QMenu(add);
    // Filled as it opens, so that it offers what is installed at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(*menu); });
    add->setMenu(menu);
    line->addWidget(add);
    return content;
}

void CaptionFonts::fillMenu(QMenu& menu) {
    // Without this, each opening would append the families again below the earlier ones.
    menu.clear();
    for (const std::string& name : offered())
        menu.addAction(text(name), this, [this, name] {
            // Reads the preference when the entry is picked, so the new name goes at the end of
            // the list as it stands then.
            std::vector<std::string> list = listed();
            list.push_back(name);
            write(list);
        });
}

}  // namespace tarvi

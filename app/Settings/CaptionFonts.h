#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Settings/SettingsForm.h"

class QMenu;

namespace tarvi {

class Preferences;

// The chain of font families every caption style falls back on, kept under "captionFonts" as the
// names joined by ", ": one row per listed family (shown in itself, marked when it is not
// installed, moved up or taken off), then the closing "System Rounded" row with a menu that adds
// an installed family. Any change rewrites the setting in its tidy form; showing it never does.
// Main thread only.
class CaptionFonts : public FormSection {
    Q_OBJECT
public:
    // The installed font families, in the order to offer them.
    using Families = std::function<std::vector<std::string>()>;

    CaptionFonts(Preferences& preferences, Families installed, QWidget* parent = nullptr);

    // The families the menu offers now: installed, not hidden (a name starting with "."), not
    // listed yet.
    std::vector<std::string> offered() const;

private:
    std::vector<std::string> listed() const;
    std::vector<std::string> families() const;
    void write(const std::vector<std::string>& list);
    void rebuild();
    QWidget* entryRow(const std::vector<std::string>& list, std::size_t index, const std::vector<std::string>& installed);
    QWidget* closingRow();
    void fillMenu(QMenu& menu);

    Preferences& preferences_;
    Families installed_;
};

}  // namespace tarvi

#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace tarvi {

class ElidedLabel;
class Preferences;

// The settings' General tab: updates (not available in this build), the library folders
// ("libraryFolder", "soundsFolder", "musicFolder": an absolute path, empty for the standard place)
// and the language spoken in footage ("language", "th" when unset). Main thread only.
class GeneralPane : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize size{520, 480};

    // Asks the person for a folder, starting in `start` (empty: wherever the platform likes);
    // nothing when they cancel.
    using FolderChooser = std::function<std::optional<QString>(QWidget* over, const QString& start)>;

    GeneralPane(Preferences& preferences, FolderChooser choose, QWidget* parent = nullptr);

    // The modal folder dialog of the desktop.
    static FolderChooser dialog();
    // A folder setting as its row shows it: the standard text when empty, else the path with the
    // home folder written "~".
    static QString folderText(const QString& path, const QString& standard);

private:
    struct Folder {
        const char* key;
        QString standard;
        ElidedLabel* text = nullptr;
        QPushButton* reset = nullptr;
    };

    void buildUpdates(class SettingsForm& form);
    void buildFolders(SettingsForm& form);
    void buildLanguage(SettingsForm& form);
    QString stored(const char* key) const;
    void choose(const Folder& folder);
    void refresh();

    Preferences& preferences_;
    FolderChooser choose_;
    std::vector<Folder> folders_;
    QComboBox* language_ = nullptr;
};

}  // namespace tarvi

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace tarvi {

class Preferences;

// The fold states of the inspectors' sections, one Boolean user default per section title
// ("folded." followed by the title exactly as written), shared by every section of that title in
// every window and kept across launches. A change is written at once and announced to all
// sections. Main thread only.
class FoldStates : public QObject {
    Q_OBJECT
public:
    // Where the states are kept: the reader gives nothing for a missing key.
    struct Store {
        std::function<std::optional<bool>(const std::string& key)> read;
        std::function<void(const std::string& key, bool value)> write;
    };

    explicit FoldStates(Store store, QObject* parent = nullptr);

    // The application's states, kept in the standard user defaults.
    static FoldStates& shared();
    // A store of Boolean keys in `preferences`, which must outlive it.
    static Store storeIn(Preferences& preferences);
    static std::string keyFor(const QString& title);

    // The stored state of sections titled `title`, else `initial`.
    bool folded(const QString& title, bool initial) const;
    void setFolded(const QString& title, bool folded);

signals:
    void changed(const QString& title, bool folded);

private:
    Store store_;
};

}  // namespace tarvi

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>

#include "app/Editor/Command.h"

namespace tarvi {

class Preferences;

// The user's key bindings: only the commands whose key differs from their standard one, stored
// under the user default "keys" (command raw value → key name). Entries naming no command are
// kept and saved again, never consulted. Main thread only.
class Keys : public QObject {
    Q_OBJECT

public:
    using Bindings = std::map<std::string, std::string>;

    // Loads "keys" once: a dictionary of texts, else an empty table.
    explicit Keys(Preferences& preferences, QObject* parent = nullptr);

    // The application's table, over the shared preferences; made on first use.
    static Keys& shared();

    const Bindings& bindings() const { return bindings_; }
    // Replaces the table without saving it; tells only when it differs.
    void setBindings(Bindings bindings);

    // The key now in force for the command.
    std::string key(Command command) const;
    // The first command, in declaration order, whose key in force is the name.
    std::optional<Command> command(std::string_view keyName) const;
    // Gives the command the key and saves the table. A command that had the key takes the
    // command's former key in exchange and is returned.
    std::optional<Command> bind(Command command, std::string_view keyName);

    // The text menus and hints show for a key name: "Space", "Backspace", else upper-cased.
    static QString label(std::string_view keyName);

signals:
    void bindingsChanged();

private:
    void set(Command command, const std::string& keyName);

    Preferences& preferences_;
    Bindings bindings_;
};

}  // namespace tarvi

/*
 * Works out which key each command has by laying the user's changes over the standard keys.
 * Lookups go from command to key through key(), and the reverse search in command() tries each
 * command in turn. Changes made through bind() pass through set(), which updates the table, tells
 * listeners and then saves.
 */
#include "app/Editor/Keys.h"

#include "app/Editor/Preferences.h"

namespace tarvi {

namespace {
constexpr std::string_view storedKey = "keys";
}

Keys::Keys(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences), bindings_(preferences.stringMap(storedKey).value_or(Bindings())) {}

Keys& Keys::shared() {
    static Keys keys(Preferences::shared());
    return keys;
}

void Keys::setBindings(Bindings bindings) {
    const bool differs = bindings != bindings_;
    bindings_ = std::move(bindings);
    if (differs) emit bindingsChanged();
}

std::string Keys::key(Command command) const {
    const auto found = bindings_.find(std::string(rawValue(command)));
    return found != bindings_.end() ? found->second : std::string(Commands::standard(command));
}

std::optional<Command> Keys::command(std::string_view keyName) const {
    for (const Command each : allCases<Command>())
        if (key(each) == keyName) return each;
    return std::nullopt;
}

std::optional<Command> Keys::bind(Command command, std::string_view keyName) {
    // Read before anything changes, since the displaced command gets it. With A on "x" and B on
    // "y", binding A to "y" puts B on "x" and returns B.
    const std::string old = key(command);
    const auto holder = this->command(keyName);
    std::optional<Command> displaced;
    if (holder && *holder != command) {
        set(*holder, old);
        displaced = holder;
    }
    set(command, std::string(keyName));
    return displaced;
}

void Keys::set(Command command, const std::string& keyName) {
    Bindings next = bindings_;
    // A standard key is stored as no entry at all, so the table holds only differences.
    if (keyName == Commands::standard(command))
        next.erase(std::string(rawValue(command)));
    else
        next[std::string(rawValue(command))] = keyName;
    setBindings(std::move(next));
    preferences_.setStringMap(storedKey, bindings_);
}

QString Keys::label(std::string_view keyName) {
    if (keyName == "space") return QStringLiteral("Space");
    if (keyName == "delete") return QStringLiteral("Backspace");
    return QString::fromUtf8(keyName.data(), static_cast<qsizetype>(keyName.size())).toUpper();
}

}  // namespace tarvi

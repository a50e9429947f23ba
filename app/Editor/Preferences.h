#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>

#include "platform/system/BackgroundWriter.h"
#include "platform/system/Defaults.h"

namespace tarvi {

// The user defaults as the application sees them: read once into memory and served from there,
// each change told by key, and written to the file off the main thread. Writes coalesce: the
// writer takes every key changed since its last write and merges them, key by key, into the file
// as it is at that moment, so settings written meanwhile by the command line survive.
//
// Every app-side write of a user default goes through here. Reads and changes on the main thread;
// the writer thread only touches the pending changes under their lock and the file store.
class Preferences : public QObject {
    Q_OBJECT

public:
    explicit Preferences(Defaults& store, QObject* parent = nullptr);
    // Waits for the writes asked for so far.
    ~Preferences() override;

    // The application's preferences over Defaults::shared(); made on first use.
    static Preferences& shared();

    // Each getter gives nothing when the key is missing or holds another type.
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    // An object whose values are all texts; nothing for anything else.
    std::optional<std::map<std::string, std::string>> stringMap(std::string_view key) const;
    std::optional<std::string> jsonText(std::string_view key) const;

    void set(std::string_view key, bool value);
    // A number that is not finite cannot be stored and is ignored.
    void set(std::string_view key, double value);
    void set(std::string_view key, std::string_view value);
    void set(std::string_view key, const char* value) { set(key, std::string_view(value)); }
    void setStringMap(std::string_view key, const std::map<std::string, std::string>& value);
    // Throws json::DecodeError when the text is not JSON; nothing changes then.
    void setJsonText(std::string_view key, std::string_view json);
    void remove(std::string_view key);

    // Blocks until every change made so far is in the file.
    void flush();

    // The file store underneath, for core code that reads settings or keeps its own cache there
    // (models, library folders, the price table). Its writes bypass this memory; the writer's
    // key-by-key merge leaves them in place.
    Defaults& store() const { return store_; }

signals:
    // The value under the key differs from what it was.
    void changed(const QString& key);

private:
    struct Memory;

    void change(std::string_view key, std::optional<std::string> jsonText);
    void writePending();

    Defaults& store_;
    std::unique_ptr<Memory> memory_;

    std::mutex pendingLock_;
    std::map<std::string, std::optional<std::string>> pending_;  // absent: remove the key
    BackgroundWriter writer_;  // last: stops before the fields it writes from
};

}  // namespace tarvi

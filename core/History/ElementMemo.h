#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/json/ArrayElements.h"
#include "platform/json/Json.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// Remembers the compact JSON of the elements of a record list, both ways, so that coding a list
// that differs from one coded before in a few elements costs coding those few elements. The undo
// history codes a whole part for every step, and most steps change one element of a long list.
// Gives exactly what coding the whole list at once gives.
//
// T is a record with a Uuid `id`; encode(const T&) and decodeOne make its JSON. Not thread-safe:
// the owner locks.
template <class T, T (*decodeOne)(const json::Reader&)>
class ElementMemo {
public:
    // The compact JSON of the items as an array. Throws json::EncodeError.
    std::string encodeList(const std::vector<T>& items) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            appendText(out, items[i]);
        }
        out += ']';
        return out;
    }

    // The items of a JSON array. Throws json::DecodeError when the text is no array of such
    // records.
    std::vector<T> decodeList(std::string_view text) {
        const auto elements = json::arrayElements(text);
        if (!elements) {
            // Not an array by its brackets: the parser decides, and says what is wrong.
            const auto document = json::parse(text);
            return json::Reader(document).list(decodeOne);
        }
        std::vector<T> items;
        items.reserve(elements->size());
        for (const auto element : *elements) {
            if (const auto known = byText_.find(element); known != byText_.end()) {
                items.push_back(known->second);
                continue;
            }
            const auto document = json::parse(element);
            items.push_back(decodeOne(json::Reader(document)));
            // Stored text need not be in the encoder's own form, so it serves decoding only.
            remember(std::string(element), items.back());
        }
        return items;
    }

    // The same, but the records the memo does not hold are coded with the owner's lock let go, so
    // that coding a large one keeps no other thread waiting; `lock` is held when this is called
    // and when it returns.
    template <class Lock>
    std::string encodeList(const std::vector<T>& items, Lock& lock) {
        std::vector<const std::string*> held(items.size());
        std::vector<std::size_t> fresh;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!(held[i] = heldText(items[i]))) fresh.push_back(i);
        if (fresh.empty()) return joined(items.size(), [&](std::size_t i) -> const std::string& { return *held[i]; });
        const std::uint64_t clears = clears_;
        lock.unlock();
        std::vector<std::string> coded;
        coded.reserve(fresh.size());
        for (const std::size_t i : fresh) coded.push_back(json::dump(encode(items[i]), json::Style::compact));
        lock.lock();
        // The texts held before are gone when the memo started afresh meanwhile.
        if (clears != clears_) return encodeList(items);
        for (std::size_t k = 0; k < fresh.size(); ++k) held[fresh[k]] = &coded[k];
        std::string text = joined(items.size(), [&](std::size_t i) -> const std::string& { return *held[i]; });
        // Only now: remembering may start the memo afresh.
        for (std::size_t k = 0; k < fresh.size(); ++k) learn(std::move(coded[k]), items[fresh[k]]);
        return text;
    }

private:
    // Texts of this many bytes in all are kept at most; past that the memo starts afresh.
    static constexpr std::size_t budget = std::size_t{32} << 20;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Entries = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

    // The text held for the item as it is now; null when none is.
    const std::string* heldText(const T& item) const {
        const auto latest = encoded_.find(item.id);
        if (latest == encoded_.end() || !(latest->second->second == item)) return nullptr;
        return &latest->second->first;
    }

    void learn(std::string text, const T& item) { encoded_.insert_or_assign(item.id, remember(std::move(text), item)); }

    void appendText(std::string& out, const T& item) {
        // Found by argument-dependent lookup next to T, like the other record coding functions.
        if (!heldText(item)) learn(json::dump(encode(item), json::Style::compact), item);
        out += encoded_.find(item.id)->second->first;
    }

    // The texts, in order, as a JSON array.
    template <class TextAt>
    static std::string joined(std::size_t count, const TextAt& textAt) {
        std::size_t size = 2;
        for (std::size_t i = 0; i < count; ++i) size += textAt(i).size() + 1;
        std::string out;
        out.reserve(size);
        out += '[';
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += ',';
            out += textAt(i);
        }
        out += ']';
        return out;
    }

    const typename Entries::value_type* remember(std::string text, const T& item) {
        if (heldBytes_ + text.size() > budget) {
            encoded_.clear();
            byText_.clear();
            heldBytes_ = 0;
            ++clears_;
        }
        const std::size_t size = text.size();
        // A text already held keeps its entry; pointers to entries survive rehashing.
        const auto [entry, added] = byText_.try_emplace(std::move(text), item);
        if (added) heldBytes_ += size;
        return &*entry;
    }

    // Every text coded or decoded, with its record.
    Entries byText_;
    // The entry last encoded for each id: the text the record had when it was last coded.
    std::unordered_map<Uuid, const typename Entries::value_type*> encoded_;
    std::size_t heldBytes_ = 0;
    // How often the memo started afresh.
    std::uint64_t clears_ = 0;
};

}  // namespace tarvi

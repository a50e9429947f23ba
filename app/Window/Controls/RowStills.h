#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "platform/system/Uuid.h"

class QPainter;

namespace tarvi {

class Editor;

// The row stills of one list view: each row paints a 56 × 32 still of a source at a moment, and
// the view keeps the pictures it has loaded, one per source and whole second, so rows that show
// the same second share a picture and moving within a second loads nothing. A still is asked for
// only when its row is painted, so only rows in sight load; the picture is made on a worker
// thread, and the view repaints when it arrives. Main thread only.
class RowStills : public QObject {
    Q_OBJECT

public:
    static constexpr QSizeF size{56, 32};
    static constexpr double cornerRadius = 3;

    // Starts making the picture of a whole second of a source; nothing when it cannot be made.
    using Load = std::function<std::optional<QFuture<QImage>>(const Uuid& source, std::int64_t second)>;

    // Loads through the editor's filmstrips and repaints `view` when a picture arrives.
    RowStills(Editor& editor, QWidget& view);

    void setLoad(Load load) { load_ = std::move(load); }

    // Paints the still of `source` at `at` seconds into `box` (the raised colour until the
    // picture is in), asking for the picture when nobody has yet. A time that is no whole number
    // of seconds (a damaged project) and a missing source ask for nothing.
    void paint(QPainter& painter, const QRectF& box, const Uuid& source, double at);


    // How many pictures were asked for.
    std::uint64_t loads() const { return loads_; }

private:
    struct Key {
        Uuid source;
        std::int64_t second = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        QImage still;
        // When the entry was last painted, counted in paints.
        std::uint64_t painted = 0;
    };
    // How many paints back an entry is kept at least; older ones go when the cache grows past it.
    static constexpr std::size_t kept = 400;

    void ask(const Key& key);
    void forgetOld();

    Editor& editor_;
    QPointer<QWidget> view_;
    Load load_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t paints_ = 0;
    std::uint64_t loads_ = 0;
};

}  // namespace tarvi

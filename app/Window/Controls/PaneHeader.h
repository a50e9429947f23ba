#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace tarvi {

class ElidedLabel;

// The 28-pixel title bar at the top of a pane: an optional back link, the title (cut in its
// middle when too long), an optional subtitle, then the trailing controls at the right end, over
// the header colour with a hairline along its bottom edge.
class PaneHeader : public QWidget {
    Q_OBJECT
public:
    // A way back to the place called `name`.
    struct Back {
        QString name;
        std::function<void()> go;
    };

    // `trailing` (may be null) becomes the header's child.
    explicit PaneHeader(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                        std::optional<Back> back = std::nullopt, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
};

}  // namespace tarvi

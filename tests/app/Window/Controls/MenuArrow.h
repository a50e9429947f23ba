#pragma once

#include <QImage>
#include <QMenu>
#include <QToolButton>

namespace tarvi {

// Where a menu button draws its title and where its menu's arrow, at the button's present size,
// each found as the pixels that change when the one is taken away.
struct MenuArrow {
    // The least gap between the title and the arrow for the two to read apart.
    static constexpr int clearance = 4;

    QRect title;
    QRect arrow;

    static MenuArrow of(QToolButton& button) {
        const QString text = button.text();
        const QIcon icon = button.icon();
        QMenu* menu = button.menu();
        button.setFixedSize(button.size());
        const QImage whole = button.grab().toImage();
        button.setText(QString());
        button.setIcon(QIcon());
        const QImage untitled = button.grab().toImage();
        button.setMenu(nullptr);
        const QImage bare = button.grab().toImage();
        button.setMenu(menu);
        button.setIcon(icon);
        button.setText(text);
        return {differing(whole, untitled), differing(untitled, bare)};
    }

private:
    static QRect differing(const QImage& one, const QImage& other) {
        QRect box;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                if (one.pixel(x, y) != other.pixel(x, y)) box |= QRect(x, y, 1, 1);
        return box;
    }
};

}  // namespace tarvi

#pragma once

#include <QHBoxLayout>
#include <QWidget>

#include <vector>

#include "app/Window/Controls/Binding.h"
#include "app/Window/Controls/IconButton.h"

namespace tarvi {

// A row of symbol tabs over a selection: one IconButton per tab, in order, 2 pixels apart, each on
// exactly while the selection equals its value (so none or several may be on). A click writes the
// tab's value to the selection, even when it is already selected.
template <typename Value>
class IconTabs : public QWidget {
public:
    struct Tab {
        Value value;
        QString symbol;
        QString help;
    };

    IconTabs(Binding<Value> selection, std::vector<Tab> tabs, QWidget* parent = nullptr)
        : QWidget(parent), selection_(std::move(selection)), tabs_(std::move(tabs)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        for (std::size_t index = 0; index < tabs_.size(); ++index) {
            auto* button = new IconButton(tabs_[index].symbol, false, tabs_[index].help, [this, index] {
                selection_.set(tabs_[index].value);
                refresh();
            });
            row->addWidget(button, 0, Qt::AlignVCenter);
            buttons_.push_back(button);
        }
        refresh();
    }

    // Shows the selection as it is now; the using view calls it after changing the selection.
    void refresh() {
        const Value selected = selection_.get();
        for (std::size_t index = 0; index < tabs_.size(); ++index) buttons_[index]->setOn(tabs_[index].value == selected);
    }

    const std::vector<IconButton*>& buttons() const { return buttons_; }

private:
    Binding<Value> selection_;
    std::vector<Tab> tabs_;
    std::vector<IconButton*> buttons_;  // owned by this widget, one per tab
};

}  // namespace tarvi

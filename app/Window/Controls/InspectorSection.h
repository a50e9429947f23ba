#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/Window/Controls/FoldStates.h"

class QVBoxLayout;

namespace tarvi {

class FoldHeader;

// A titled part of an inspector that folds. Its header (the title and a chevron) flips the fold
// state, which is kept per title in `FoldStates`, so every section of the same title folds with it.
// While folded, the content does not exist: it is built afresh each time the section opens.
class InspectorSection : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<std::unique_ptr<QWidget>()>;

    // `startsFolded` applies only while nothing is stored for this title; `folds` must outlive
    // the section.
    InspectorSection(const QString& title, bool startsFolded, Content content, FoldStates& folds = FoldStates::shared(),
                     QWidget* parent = nullptr);

    bool folded() const { return folded_; }
    // The content while open; null while folded.
    QWidget* content() const { return content_.get(); }
    // The clickable header row.
    QWidget* header() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFold(bool folded);

    QString title_;
    Content build_;
    FoldStates& folds_;
    bool folded_;
    QVBoxLayout* column_;
    FoldHeader* header_;
    std::unique_ptr<QWidget> content_;  // a child of this section while it is open
};

}  // namespace tarvi

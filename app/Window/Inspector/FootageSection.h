#pragma once

#include <QWidget>

#include <memory>

#include "core/Format/Project.h"

namespace tarvi {

class Editor;

// The inspector of a cut of footage on the open video: where it comes from and how long it is,
// with buttons to take out its quiet stretches and to show its clip in the browser.
class FootageSection : public QWidget {
    Q_OBJECT
public:
    FootageSection(Editor& editor, const Uuid& cut, QWidget* parent = nullptr);

signals:
    // "Reveal in Browser" pressed for the cut's covering clip.
    void revealAsked(const Clip& clip);

private:
    std::unique_ptr<QWidget> content();

    Editor& editor_;
    Uuid cut_;
};

}  // namespace tarvi

#pragma once

#include <QPointer>
#include <QStackedWidget>

class QScrollArea;

namespace tarvi {

class Editor;
class IdeaCard;

// The Ideas page: the project's waiting ideas as cards, newest first, in columns at least 260
// wide; without ideas, a line and the button that opens the Ask tab. It follows the project.
// Main thread only.
class IdeaCards : public QStackedWidget {
    Q_OBJECT

public:
    explicit IdeaCards(Editor& editor, QWidget* parent = nullptr);

    // The cards shown, top left first.
    QList<IdeaCard*> cards() const;

private:
    void follow();

    Editor& editor_;
    QScrollArea* scroll_;
    QPointer<QWidget> grid_;
};

}  // namespace tarvi

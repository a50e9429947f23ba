#pragma once

#include <QObject>
#include <QPointer>
#include <QSplitter>

namespace tarvi {

class Editor;

// Folds the source viewer away while the sidebar shows the toolkit page and brings it back for
// any other page, following the editor's sidebar pick.
class ViewerFold : public QObject {
    Q_OBJECT
public:
    // `split` holds the source viewer as its first pane.
    ViewerFold(Editor& editor, QSplitter& split);

    // Brings the fold in line with the pick now.
    void follow();

private:
    Editor& editor_;
    QPointer<QSplitter> split_;
};

}  // namespace tarvi

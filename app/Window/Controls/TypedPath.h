#pragma once

#include <optional>

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>

class QFileDialog;
class QLineEdit;

namespace tarvi {

// Lets a person paste or type a full path into a file dialog's name field and have it taken with
// Return, as they expect: a file at that path is chosen from its own folder; a folder at that
// path is chosen itself when the dialog is asked for folders (else the dialog shows it, as it
// always does). Blanks and quotes around the path, which come along when a path is copied, are
// dropped, and "~/" starts from the home folder. Anything else goes to the dialog as typed. Only
// the toolkit's own dialog has the field; over a native one this does nothing. Main thread only.
class TypedPath : public QObject {
    Q_OBJECT
public:
    // Watches the dialog's name field for as long as the dialog lives.
    static void attach(QFileDialog& dialog, bool folders);

    // What a typed text names by a full path: an existing file or folder; nothing for a name
    // without a folder, a relative path or a path to nothing.
    static std::optional<QFileInfo> named(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedPath(QFileDialog& dialog, bool folders);

    QFileDialog& dialog_;
    bool folders_;
    QPointer<QLineEdit> field_;
};

}  // namespace tarvi

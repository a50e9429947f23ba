#pragma once

#include <QObject>

namespace tarvi {

// Word that the playbook library has changed (a playbook saved, or saved as a new version), for
// the views that show what the library holds; they read it again when they hear it. Whoever
// changes the library tells it here. `tell` may be called on any thread: a receiver living on
// the main thread hears `changed` there, queued.
class LibraryNews : public QObject {
    Q_OBJECT
public:
    // The process's one instance, made on first use.
    static LibraryNews& shared();

    void tell() { emit changed(); }

signals:
    void changed();
};

}  // namespace tarvi

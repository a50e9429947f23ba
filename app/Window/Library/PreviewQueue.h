#pragma once

#include <deque>
#include <functional>

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>

namespace tarvi {

// Runs preview drawings a few at a time, in the order asked. A drawing is asked whether it is
// still wanted when its turn comes; one that is not never starts. Main thread only; the drawings
// themselves run wherever their futures run.
class PreviewQueue : public QObject {
    Q_OBJECT
public:
    struct Drawing {
        // Whoever asked; when it is gone, the drawing is skipped or its result dropped.
        QPointer<QObject> owner;
        std::function<bool()> wanted;
        std::function<QFuture<QImage>()> start;
        std::function<void(QImage)> done;
    };

    explicit PreviewQueue(int limit = 2, QObject* parent = nullptr);

    virtual ~PreviewQueue() override = default;

    virtual void ask(Drawing drawing);

    int running() const { return running_; }

private:
    void next();

    int limit_;
    int running_ = 0;
    std::deque<Drawing> waiting_;
};

}  // namespace tarvi

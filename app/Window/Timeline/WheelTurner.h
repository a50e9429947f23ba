#pragma once

#include <QObject>

namespace tarvi {

// Makes an ordinary mouse wheel scroll the timeline sideways: while the pointer is over the track
// (`over`), each mostly vertical wheel event the application receives is replaced by one that
// scrolls horizontally by the same amount. An application event filter, installed by start()
// and removed by stop() and on destruction. Main thread only.
class WheelTurner : public QObject {
    Q_OBJECT
public:
    explicit WheelTurner(QObject* parent = nullptr);
    ~WheelTurner() override;

    // Installs the filter; once, however often it is called.
    void start();
    void stop();
    bool started() const { return started_; }

    bool over() const { return over_; }
    void setOver(bool over) { over_ = over; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool started_ = false;
    bool over_ = false;
};

}  // namespace tarvi

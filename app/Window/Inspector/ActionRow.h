#pragma once

#include <QWidget>

#include <functional>

namespace tarvi {

// One AI kit the ask tab can start: a wide button with the kit's action and a line on what it
// gives (or what it is missing), and a small button that copies the kit's prompt. Disabled, the
// row is dimmed and neither button reacts. The row draws both and takes the pointer; each is a
// stop of its own for Tab, pressed by Space. Main thread only.
class ActionRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr double dimmed = 0.55;

    ActionRow(const QString& title, const QString& copyHelp, std::function<void()> run, std::function<void()> copying,
              QWidget* parent = nullptr);

    // The kit's action, shown followed by "…".
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    const QString& about() const { return about_; }
    void setAbout(const QString& about);

    // The copy button, and the run button that takes the rest of the row.
    QRect copyButton() const;
    QRect runButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString title_;
    QString about_;
    QString copyHelp_;
    std::function<void()> run_;
    std::function<void()> copying_;
    bool over_ = false;
    QWidget* runStop_;
    QWidget* copyStop_;
};

}  // namespace tarvi

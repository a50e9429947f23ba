#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "app/Editor/UiPort.h"

namespace tarvi {

// How a project window reaches the person: its questions are window-modal dialogs over whatever
// is in front of the window, its toasts go to the window's toast line. It exists before the window does (the editor
// needs it first) and asks nothing while it has no window. Main thread only.
class WindowUi final : public UiPort {
public:
    void attach(QWidget* window, std::function<void(const QString&)> showToast);

    void toast(const QString& text) override;
    void beep() override;
    QCoro::Task<bool> confirm(Confirmation request) override;
    QCoro::Task<std::optional<QString>> askText(TextRequest request) override;
    QCoro::Task<std::vector<Path>> openPanel(OpenRequest request) override;
    QCoro::Task<std::optional<Path>> savePanel(SaveRequest request) override;
    void showSettings(const QString& pane) override;
    void copyToClipboard(const QString& text) override;
    void reveal(const Path& item) override;
    void requestAttention() override;
    Modifiers modifiers() const override;

    // The name with the extension after it, unless it ends in it already: a title such as
    // "IMG_4821.MOV 0-00" keeps everything it says.
    static QString withExtension(const QString& name, const QString& extension);

private:
    // What a question stands over: the sheet in front of the window (or a dialog over that
    // sheet), else the window. A question over the window would leave the sheet blocked behind
    // it and the keys with the window when it closes.
    QWidget* front() const;

    QPointer<QWidget> window_;
    std::function<void(const QString&)> showToast_;
};

}  // namespace tarvi

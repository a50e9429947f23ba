/*
 * Confirmations, text requests and notices are recorded in the order they come, and questions are
 * answered from fields that the test fills beforehand. The coroutines never wait on anything, so
 * an answer is there without a turn of the event loop, and code that asks goes straight on.
 */
#pragma once

#include <optional>
#include <vector>

#include "app/Editor/UiPort.h"

namespace tarvi {

// A window that answers at once with what the test set, and keeps what was asked of it.
class FakeUiPort : public UiPort {
public:
    std::vector<QString> toasts;
    int beeps = 0;
    std::vector<Confirmation> confirmations;
    std::vector<TextRequest> textRequests;
    std::vector<QString> settingsShown;
    std::vector<QString> clipboard;
    std::vector<Path> revealed;
    int attentionRequests = 0;

    // The answers are not used up: each stays for later questions until the test changes it. Left
    // unset, `text` and `saveAnswer` give nullopt, and `openAnswer` gives an empty list.
    bool agree = true;
    std::optional<QString> text;
    Modifiers held;
    std::vector<Path> openAnswer;
    std::optional<Path> saveAnswer;

    void toast(const QString& message) override { toasts.push_back(message); }
    void beep() override { ++beeps; }
    QCoro::Task<bool> confirm(Confirmation request) override {
        confirmations.push_back(std::move(request));
        co_return agree;
    }
    QCoro::Task<std::optional<QString>> askText(TextRequest request) override {
        textRequests.push_back(std::move(request));
        co_return text;
    }
    QCoro::Task<std::vector<Path>> openPanel(OpenRequest) override { co_return openAnswer; }
    QCoro::Task<std::optional<Path>> savePanel(SaveRequest) override { co_return saveAnswer; }
    void showSettings(const QString& pane) override { settingsShown.push_back(pane); }
    void copyToClipboard(const QString& copied) override { clipboard.push_back(copied); }
    void reveal(const Path& item) override { revealed.push_back(item); }
    Modifiers modifiers() const override { return held; }
    void requestAttention() override { ++attentionRequests; }
};

}  // namespace tarvi

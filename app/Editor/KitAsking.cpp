/*
 * Carries a request to the AI from the user's consent to its record in the activity log. agree()
 * reads the key and model on a worker, prices the request on another and asks the user, handing
 * back the credentials only on a yes. send() then turns the reply or the exception into an
 * Answered, which end() writes into the record. The settings are captured by reference in the
 * workers, so they must outlive them.
 */
#include "app/Editor/KitAsking.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Settings/Keychain.h"
#include "app/Settings/Settings.h"
#include "core/AI/Prices.h"
#include "core/AI/Pricing.h"

namespace tarvi::KitAsking {

namespace {

// The reply a request is priced for, beyond its reasoning budget, in tokens.
constexpr int replyAllowance = 1500;

}  // namespace

Credentials credentials(Ask::Model model, const Defaults& settings) {
    return {Keychain::openRouter(), Settings::model(model, settings)};
}

// Refreshes before looking the price up, and gives nothing when the model has no known price. The
// reply is counted as the reasoning budget plus the allowance: a budget of 4000 is priced as 5500
// tokens.
std::optional<double> estimate(const Ask& ask, const std::string& model, Defaults& settings) {
    Prices::refresh(model, settings);
    const auto price = Prices::price(model, settings);
    if (!price) return std::nullopt;
    return price->estimate(ask.text(), ask.thinking + replyAllowance);
}

QString priceSentence(const std::optional<double>& price, const std::string& model, bool conversation) {
    const QString named = QString::fromStdString(model) + '.';
    if (!price) return QStringLiteral("From your OpenRouter key, on ") + named;
    QString about = QString::fromStdString(Pricing::about(*price));
    if (!about.isEmpty()) about[0] = about[0].toUpper();
    if (conversation) about += QStringLiteral(" to start");
    return about + QStringLiteral(", from your OpenRouter key, on ") + named;
}

Answered send(const OpenRouter& client, const Ask& ask, const std::string& model, std::stop_token stop) {
    try {
        return {client.send(ask, model, std::move(stop)), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, error.what()};
    }
}

// A stop counts only when there is no answer: a reply that arrived is recorded as done, with its
// cost, even if stopped is true.
void end(Activity& record, const Answered& answered, bool stopped) {
    record.ended = Date::now();
    if (answered.answer) {
        record.state = "done";
        record.cost = answered.answer->cost;
        record.reply = answered.answer->text;
    } else {
        record.state = stopped ? "stopped" : "failed";
        record.error = answered.error;
    }
}

QCoro::Task<std::optional<Credentials>> agree(Editor& editor, Defaults& settings, Ask ask, QString question,
                                              bool conversation) {
    QPointer<Editor> self(&editor);
    // Futures are held by name: GCC destroys a temporary awaited in a coroutine twice.
    auto reading = Workers::run([&settings, model = ask.model] { return credentials(model, settings); });
    Credentials found = co_await reading;
    // Stays empty if the key is missing, the editor goes away or the user declines, so the caller
    // needs to test only this one value.
    std::optional<Credentials> agreed;
    if (self && !found.key) {
        editor.ui().showSettings(QStringLiteral("AI"));
        editor.setToast(QStringLiteral("Add your OpenRouter key in Settings ▸ AI to use the AI"));
        editor.ui().beep();
    } else if (self) {
        auto pricing = Workers::run(
            [&settings, ask = std::move(ask), model = found.model] { return estimate(ask, model, settings); });
        const std::optional<double> price = co_await pricing;
        if (self) {
            QString message = priceSentence(price, found.model, conversation);
            if (conversation)
                message +=
                    QStringLiteral(" Each clip it asks to read costs a little more; Activity says what it came to.");
            UiPort::Confirmation confirmation{
                .title = std::move(question), .message = message, .action = QStringLiteral("Go")};
            const bool yes = co_await editor.ui().confirm(std::move(confirmation));
            if (self && yes) agreed = std::move(found);
        }
    }
    co_return agreed;
}

}  // namespace tarvi::KitAsking

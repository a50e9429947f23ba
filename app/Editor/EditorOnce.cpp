// The driver of the one-request kits: the price confirmed, then one queued job that sends the
// request, logs it and hands the object of the reply to the command's finish.

#include <exception>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/KitAsking.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/Workers.h"
#include "core/AI/Activity.h"
#include "core/AI/Reply.h"
#include "platform/json/Json.h"

namespace tarvi {

// Returns once the job is queued, not when the reply is in; the outcome reaches the person through
// the finish or a refusal. Without agreement nothing is queued.
QCoro::Task<> Editor::once(Ask ask, std::string title, QString question, OnceFinish finish) {
    QPointer<Editor> self(this);
    const std::optional<KitAsking::Credentials> agreed =
        co_await KitAsking::agree(*this, services_.preferences.store(), ask, std::move(question), false);
    if (self && agreed) {
        // The request is moved out of the job when it runs, so a queued job can run only once.
        work_->queue(QString::fromStdString(title),
                     [self, ask = std::move(ask), title, finish = std::move(finish), key = *agreed->key,
                      model = agreed->model](Work::Relabel relabel, std::stop_token stop) mutable -> QCoro::Task<> {
                         if (self)
                             co_await self->request(std::move(ask), title, finish, key, model, std::move(relabel),
                                                    std::move(stop));
                     });
    }
}

// The parameters are taken by value because they must outlive the waits inside this coroutine.
QCoro::Task<> Editor::request(Ask ask, std::string title, OnceFinish finish, std::string key, std::string model,
                              Work::Relabel relabel, std::stop_token stop) {
    QPointer<Editor> self(this);
    relabel(QString::fromStdString(title));
    Activity record{.kind = "ask", .title = title, .engine = model, .started = Date::now()};
    auto sending = Workers::run([client = OpenRouter(std::move(key)), ask = std::move(ask), model, stop] {
        // The request's text comes back with the answer, so the record can show what was asked
        // even when sending failed.
        return std::pair{ask.text(), KitAsking::send(client, ask, model, stop)};
    });
    auto [text, answered] = co_await sending;
    record.request = std::move(text);
    KitAsking::end(record, answered, stop.stop_requested());
    // Logged before the answer is applied, so a reply that the finish then rejects is still on
    // record. Without a package there is nowhere to log.
    if (self && package_) {
        auto logging = Workers::run([record, package = *package_] { Activity::log(record, package); });
        co_await logging;
    }
    std::optional<std::string> failure;
    if (!answered.answer) {
        failure = answered.error;
    } else if (self && !stop.stop_requested()) {
        // After Stop nothing is applied, even an answer that came as it was pressed.
        try {
            // A reply with no object in it reaches the finish as an empty object. The finish is
            // awaited inside the try, so what it throws after its own waits is caught too, and it
            // gets the stop token to check between them.
            co_await finish(Reply::object(answered.answer->text).value_or(json::Value::object()), model, stop);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    // A failure after Stop is not told, as the person ended the job themselves.
    if (self && failure && !stop.stop_requested()) refuse(QString::fromStdString(title + " stopped. " + *failure));
}

}  // namespace tarvi

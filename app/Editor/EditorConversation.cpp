// The driver of the conversation kits: the price confirmed, then one queued job that sends the
// conversation's request, lets the model ask to read more clips, logs every request and hands the
// final answer to the command's finish.

#include <memory>
#include <utility>
#include <variant>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/KitAsking.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/Workers.h"
#include "core/AI/Activity.h"
#include "core/AI/Reading.h"

namespace tarvi {

namespace {

// "Find ideas: reading", then "Find ideas: reading on (1)" for the lines sent at the model's
// first request to read more.
QString roundLabel(const std::string& title, int rounds) {
    if (rounds == 0) return QString::fromStdString(title + ": reading");
    return QString::fromStdString(title + ": reading on (" + std::to_string(rounds) + ")");
}

// A reply read into the conversation on a worker: the conversation after it and what came of it.
// Handed back by pointer, as what a future holds is copied on the main thread.
struct ReadOn {
    Reading reading;
    Reading::Next next;
};

}  // namespace

QCoro::Task<> Editor::converse(Reading reading, std::string title, QString question, ConversationFinish finish) {
    QPointer<Editor> self(this);
    const std::optional<KitAsking::Credentials> agreed =
        co_await KitAsking::agree(*this, services_.preferences.store(), reading.ask, std::move(question), true);
    if (self && agreed) {
        work_->queue(QString::fromStdString(title),
                     [self, reading = std::move(reading), title, finish = std::move(finish), key = *agreed->key,
                      model = agreed->model](Work::Relabel relabel, std::stop_token stop) mutable -> QCoro::Task<> {
                         if (self)
                             co_await self->conversation(std::move(reading), title, finish, key, model,
                                                         std::move(relabel), std::move(stop));
                     });
    }
}

QCoro::Task<> Editor::conversation(Reading reading, std::string title, ConversationFinish finish, std::string key,
                                   std::string model, Work::Relabel relabel, std::stop_token stop) {
    QPointer<Editor> self(this);
    const OpenRouter client(std::move(key));
    bool asking = !stop.stop_requested();
    while (asking) {
        relabel(roundLabel(title, reading.rounds));
        Activity record{.kind = "ask",
                        .title = title,
                        .engine = model,
                        .started = Date::now(),
                        .request = reading.ask.messages.back().content};
        auto sending = Workers::run(
            [client, ask = reading.ask, model, stop] { return KitAsking::send(client, ask, model, stop); });
        KitAsking::Answered answered = co_await sending;
        KitAsking::end(record, answered, stop.stop_requested());
        if (self && package_) {
            auto logging = Workers::run([record, package = *package_] { Activity::log(record, package); });
            co_await logging;
        }
        // After Stop nothing is applied or told, even for an answer that came as it was pressed.
        asking = self && answered.answer && !stop.stop_requested();
        if (self && !answered.answer && !stop.stop_requested())
            refuse(QString::fromStdString(title + " stopped. " + answered.error));
        if (asking) {
            auto readingOn = Workers::run([reading = std::move(reading), reply = answered.answer->text]() mutable {
                Reading::Next next = reading.next(reply);
                return std::make_shared<ReadOn>(std::move(reading), std::move(next));
            });
            const std::shared_ptr<ReadOn> read = co_await readingOn;
            reading = std::move(read->reading);
            const auto* answer = std::get_if<Reading::Answered>(&read->next);
            if (self && answer && !stop.stop_requested()) finish(answer->object, reading, model);
            asking = self && !answer && !stop.stop_requested();
        }
    }
}

}  // namespace tarvi

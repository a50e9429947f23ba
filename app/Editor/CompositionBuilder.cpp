#include "app/Editor/CompositionBuilder.h"

#include <variant>

#include <QCoro/QCoroFuture>

#include "app/Editor/Workers.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

// The error travels back as its message: a future would hand over only a generic one.
using Outcome = std::variant<VideoComposition, std::string>;

QCoro::Task<VideoComposition> awaitBuild(QFuture<Outcome> building) {
    Outcome outcome = co_await building;
    if (auto* failure = std::get_if<std::string>(&outcome)) throw UserError(*failure);
    co_return std::move(std::get<VideoComposition>(outcome));
}

}  // namespace

// Not a coroutine itself: the request moves into the worker's function before anything waits.
QCoro::Task<VideoComposition> buildOnWorker(CompositionRequest request) {
    return awaitBuild(Workers::run([request = std::move(request)]() -> Outcome {
        try {
            return VideoComposition::make(request.video, request.project, request.missing, request.fonts,
                                          request.package, std::nullopt);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    }));
}

}  // namespace tarvi

#include "app/Editor/CompositionBuilder.h"

#include <variant>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrent>

#include "platform/system/UserError.h"

namespace tarvi {

QCoro::Task<VideoComposition> buildOnWorker(CompositionRequest request) {
    // The error travels back as its message: a future would hand over only a generic one.
    using Outcome = std::variant<VideoComposition, std::string>;
    Outcome outcome = co_await QtConcurrent::run([request = std::move(request)]() -> Outcome {
        try {
            return VideoComposition::make(request.video, request.project, request.missing, request.fonts,
                                          request.package, std::nullopt);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    });
    if (auto* failure = std::get_if<std::string>(&outcome)) throw UserError(*failure);
    co_return std::move(std::get<VideoComposition>(outcome));
}

}  // namespace tarvi

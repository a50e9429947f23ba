// Stretches of footage turned into transcript lines, one after another as one job of the
// window's queue, and the project's spoken language.

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Settings/Keychain.h"
#include "app/Settings/Settings.h"
#include "core/AI/Activity.h"
#include "core/Intake/ProjectIntake.h"
#include "core/Transcription/Scribe.h"
#include "core/Transcription/Transcription.h"
#include "core/Transcription/Whisper.h"

namespace tarvi {

namespace {

// Spoken in footage whose project and user name no language.
constexpr const char* fallbackLanguage = "th";

// Adds the length of each range, so 2 to 5 and 10 to 14 give 3 + 4 = 7, and an empty list gives 0.
// Overlapping stretches count in full each time, just as each is transcribed by itself.
double seconds(const std::vector<Stretch>& stretches) {
    double total = 0;
    for (const Stretch& each : stretches) total += each.range.upper - each.range.lower;
    return total;
}

// The engine for a run, or why there is none; asked on a worker (keyring, file system).
struct EngineChoice {
    // Null when the run is refused; transcribeQueue decides by this pointer and then shows the
    // refusal.
    std::shared_ptr<const Transcriber> engine;
    QString refusal;
};

// A paid run needs only the key and a free one only that Whisper reports nothing missing, so
// neither is held up by what the other lacks.
EngineChoice chooseEngine(bool paid) {
    if (paid) {
        const auto key = Keychain::openRouter();
        if (!key) return {nullptr, QStringLiteral("Add your OpenRouter key in Settings ▸ AI to use Scribe")};
        return {std::make_shared<Scribe>(*key, Settings::transcriptionModel()), {}};
    }
    if (const auto missing = Whisper::missing()) return {nullptr, QString::fromStdString(*missing)};
    return {std::make_shared<Whisper>(Whisper::standardModel()), {}};
}

// The question before a paid run over that many seconds; `replaced` names whose lines give way.
UiPort::Confirmation scribeQuestion(const QString& what, double seconds, const QString& replaced) {
    // The price keeps three decimals, so a short stretch costing 0.0042 reads $0.004 and not
    // $0.00.
    return {.title = QStringLiteral("Transcribe %1 with Scribe?").arg(what),
            .message = QStringLiteral("About $%1, from your OpenRouter key. The lines it replaces are those of %2.")
                           .arg(QString::number(Transcription::scribeCost(seconds), 'f', 3), replaced),
            .action = QStringLiteral("Transcribe")};
}

// What transcribing one stretch gave: its result, or the failure's description.
struct Outcome {
    // Empty when the transcription threw; error then holds the exception's text.
    std::optional<Transcription::Result> result;
    std::string error;
};

}  // namespace

// Sources keep the order asked for. One with clips gives a stretch per clip by start time, and one
// without gives a single stretch from 0 to its length. An id that matches neither a clip nor a
// source adds nothing.
std::vector<Stretch> Editor::stretches(const std::vector<Uuid>& sources) const {
    std::vector<Stretch> found;
    for (const Uuid& id : sources) {
        std::vector<const Clip*> clips;
        for (const Clip& each : project_.clips)
            if (each.source == id) clips.push_back(&each);
        // The sort is stable, so clips with the same start keep their order in the project.
        std::ranges::stable_sort(clips, {}, [](const Clip* clip) { return clip->start; });
        for (const Clip* each : clips) found.push_back({id, {each->start, each->end}, each->tag()});
        if (!clips.empty()) continue;
        if (const Source* source = project_.source(id)) found.push_back({id, {0, source->length}, source->name()});
    }
    return found;
}

// A held clip wins over a held source, which counts with its whole length. The result is empty
// when nothing is held or the held source is no longer in the project.
std::optional<Stretch> Editor::heldStretch() const {
    if (const Clip* clip = held()) return Stretch{clip->source, {clip->start, clip->end}, clip->tag()};
    if (!heldSource_) return std::nullopt;
    if (const Source* source = project_.source(*heldSource_))
        return Stretch{source->id, {0, source->length}, source->name()};
    return std::nullopt;
}

// The stretch is copied out before the question is asked, so what gets transcribed is what the
// question named, even if another clip is picked meanwhile.
QCoro::Task<> Editor::transcribeHeld(bool paid) {
    const auto stretch = heldStretch();
    if (!stretch) {
        refuse(QStringLiteral("Pick a clip in the browser first"));
        co_return;
    }
    if (paid) {
        QPointer<Editor> self(this);
        UiPort::Confirmation question =
            scribeQuestion(QString::fromStdString(stretch->name), seconds({*stretch}), QStringLiteral("this stretch"));
        const bool agreed = co_await services_.ui.confirm(std::move(question));
        // The editor may be deleted while the question is open, so self is tested before any
        // member is touched again.
        if (!self || !agreed) co_return;
    }
    std::vector<Stretch> held{*stretch};
    co_await transcribeQueue(std::move(held), paid);
}

// Ids that name no clip are dropped and the rest keep the order given. The list is taken by value
// because the coroutine can outlive the caller's own.
QCoro::Task<> Editor::transcribe(std::vector<Uuid> clips, bool paid) {
    std::vector<Stretch> chosen;
    for (const Uuid& id : clips)
        if (const Clip* each = clip(id)) chosen.push_back({each->source, {each->start, each->end}, each->tag()});
    if (chosen.empty()) co_return;
    if (paid) {
        QPointer<Editor> self(this);
        const QString what = chosen.size() == 1 ? QString::fromStdString(chosen.front().name)
                                                : QStringLiteral("%1 clips").arg(chosen.size());
        UiPort::Confirmation question = scribeQuestion(what, seconds(chosen), QStringLiteral("these clips"));
        const bool agreed = co_await services_.ui.confirm(std::move(question));
        if (!self || !agreed) co_return;
    }
    co_await transcribeQueue(std::move(chosen), paid);
}

// Chooses the engine, drops stretches that cannot be read, then starts the job. A refusal, an
// empty list or a busy queue returns before the job starts, and then is not called in those cases.
QCoro::Task<> Editor::transcribeQueue(std::vector<Stretch> stretches, bool paid, std::function<void()> then) {
    QPointer<Editor> self(this);
    // Futures are held by name: GCC destroys a temporary awaited in a coroutine twice.
    auto choosing = Workers::run([paid] { return chooseEngine(paid); });
    const EngineChoice choice = co_await choosing;
    if (!self) co_return;
    if (!choice.engine) {
        refuse(choice.refusal);
        co_return;
    }
    // Done after the wait for the engine, so it goes by the sources missing now and not by those
    // missing when the run was asked for.
    std::erase_if(stretches, [this](const Stretch& each) { return missing_.contains(each.source); });
    if (stretches.empty()) co_return;
    // Nothing is awaited between this test and run, so no other job can start on the main thread
    // in between.
    if (work_->busy()) {
        refuse(QStringLiteral("Wait for %1 to finish").arg(work_->label().value_or(QStringLiteral("the work running"))));
        co_return;
    }
    work_->run(QStringLiteral("Transcribing"),
               [self, stretches = std::move(stretches), engine = choice.engine, then = std::move(then)](
                   Work::Relabel relabel, std::stop_token stop) -> QCoro::Task<> {
                   // The editor can be gone by the time the job begins, so the job holds a
                   // QPointer and not this.
                   if (!self) co_return;
                   co_await self->transcribeStretches(stretches, engine, then, std::move(relabel), std::move(stop));
               });
}

// Takes the stretches in turn and places each one's lines as soon as they arrive, so a later
// failure or stop loses nothing already done. A failed stretch is reported and the loop goes on to
// the next. The list is held by value, which keeps the reference to the current stretch valid
// across each co_await.
QCoro::Task<> Editor::transcribeStretches(std::vector<Stretch> stretches, std::shared_ptr<const Transcriber> engine,
                                          std::function<void()> then, Work::Relabel relabel, std::stop_token stop) {
    QPointer<Editor> self(this);
    const std::size_t count = stretches.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (stop.stop_requested()) break;
        const Stretch& stretch = stretches[i];
        // A source taken out meanwhile ends the job: the person changed what they asked for.
        const Source* source = project_.source(stretch.source);
        if (!source) break;
        const QString name = QString::fromStdString(stretch.name);
        relabel(QStringLiteral("Transcribing %1, %2 of %3").arg(name).arg(i + 1).arg(count));
        Activity record{.kind = "transcribe",
                        .title = "Transcribe " + stretch.name,
                        .engine = engine->name(),
                        .started = Date::now()};
        // The project's language comes first, then the user's preference, then the fallback. It is
        // read anew for each stretch, so a change during the job counts from the next one on.
        const std::string language =
            project_.language.value_or(services_.preferences.string("language").value_or(fallbackLanguage));
        const std::string hint = source->note.value_or("");
        // The worker gets its own copy of the source, since the project may change while it runs.
        // For the same reason the pointer into the project is not used after the await.
        auto transcribing = Workers::run([source = *source, range = stretch.range, language, hint, engine,
                                                      stop]() -> Outcome {
            // Exceptions become an Outcome here, so one failed stretch does not end the whole job.
            try {
                return {Transcription::lines(source, range, language, hint, *engine, stop), {}};
            } catch (const std::exception& error) {
                return {std::nullopt, error.what()};
            }
        });
        Outcome outcome = co_await transcribing;
        if (!self) break;
        // Lines that arrive are placed and recorded as done even if a stop was asked for
        // meanwhile; the stop then takes effect before the next stretch.
        if (outcome.result) {
            placeLines(stretch.source, stretch.range, outcome.result->lines);
            record.state = "done";
            if (engine->paid()) record.cost = outcome.result->cost;
            record.request = std::move(outcome.result->request);
        } else {
            // The stop token decides, not the kind of error: a failure after a stop request is
            // recorded as stopped and not shown to the user.
            const bool stopped = stop.stop_requested();
            record.state = stopped ? "stopped" : "failed";
            record.error = outcome.error;
            if (!stopped) refuse(name + QStringLiteral(" could not be transcribed. ") + QString::fromStdString(outcome.error));
        }
        record.ended = Date::now();
        if (package_) {
            // The record and the package path are copied for the worker. Waiting for the write
            // keeps the log in the order of the stretches.
            auto logging = Workers::run([record, package = *package_] { Activity::log(record, package); });
            co_await logging;
        }
        if (!self) break;
    }
    // Each break leads here too, also the one taken when the editor is gone, so the callback must
    // not assume that the editor exists or that every stretch was done.
    if (then) then();
}

void Editor::placeLines(const Uuid& source, TimeRange range, const std::vector<Line>& lines) {
    apply([&](Project& project) { ProjectIntake::replaceLines(project, source, range.lower, range.upper, lines); });
    // Undoing an older step must not bring back the lines these replace.
    history_.changeTranscript(source, [&](Transcript& transcript) {
        ProjectIntake::replaceLines(transcript, range.lower, range.upper, lines);
    });
    keepHistory();
}

// An empty code clears the project's language, and transcribeStretches then falls back to the
// preference. Setting the code already in force makes no edit.
void Editor::setLanguage(const std::optional<std::string>& code) {
    if (code == project_.language) return;
    edit("Set Language", [&code](Project& project) { project.language = code; });
}

}  // namespace tarvi

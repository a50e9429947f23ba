// Clips described by the light model from what is said in them: one request per batch, one
// activity record per request, every description applied at the end as one step.

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/KitAsking.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "core/AI/Activity.h"
#include "core/AI/Kits/DescribeClips.h"
#include "core/AI/OpenRouter.h"
#include "core/AI/Prices.h"
#include "core/AI/Said.h"

namespace tarvi {

namespace {

// Picks the clips in which something is said, cuts them into batches, sends one request after
// another and gathers the descriptions until the end. describeClips checks for a key and, when
// told to ask, shows a price and waits for consent; queueDescribing then puts the run on the work
// queue, where describe carries it out. The run indexes the transcripts and cuts the batches anew,
// because the project can change while the job waits. A stop or a failed batch doesn't discard
// what earlier batches brought.
constexpr std::size_t mostClips = 20;
// Fifteen units a second: 2000 s of clips.
constexpr long long mostWeight = 30000;
// The reply allowance per clip of an average batch, in tokens.
constexpr long long replyTokensPerClip = 200;

// A 10 s clip weighs 150. Lengths that are zero, negative or not finite weigh nothing, and the cap
// keeps the conversion to an integer in range and the sums in batches from overflowing.
long long weight(const Clip& clip) {
    const double units = (clip.end - clip.start) * 15;
    if (!std::isfinite(units) || units <= 0) return 0;
    return units >= 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(units);
}

// "C07", or "C07 to C12" for more clips.
std::string rangeText(const std::vector<Clip>& batch) {
    // Needs at least one clip, which batches ensures by never returning an empty batch.
    if (batch.size() == 1) return batch.front().tag();
    return batch.front().tag() + " to " + batch.back().tag();
}

// The price of the requests, when the model's price is known.
std::optional<double> estimate(const std::vector<Ask>& asks, std::size_t clips, const std::string& model,
                               const Defaults& settings) {
    const auto price = Prices::price(model, settings);
    // The test for no requests also guards the division below.
    if (!price || asks.empty()) return std::nullopt;
    // The allowance is spread evenly: 45 clips in 3 requests give 200 * 45 / 3 = 3000 reply tokens
    // each, on top of the request's thinking.
    const long long reply = replyTokensPerClip * static_cast<long long>(clips) / static_cast<long long>(asks.size());
    double total = 0;
    for (const Ask& ask : asks) total += price->estimate(ask.text(), static_cast<int>(ask.thinking + reply));
    return total;
}

}  // namespace

// Fills batches greedily and keeps the order of the clips. Three clips of 900 s weigh 13500 each:
// two make 27000, and the third would reach 40500, so it opens a second batch. A clip heavier than
// the limit by itself is not split or dropped but gets a batch of its own, since an empty batch
// accepts whatever comes first.
std::vector<std::vector<Clip>> Editor::batches(const std::vector<Clip>& clips) {
    std::vector<std::vector<Clip>> cut;
    std::vector<Clip> current;
    long long sum = 0;
    for (const Clip& clip : clips) {
        const long long heavy = weight(clip);
        if (!current.empty() && (current.size() >= mostClips || sum + heavy > mostWeight)) {
            cut.push_back(std::move(current));
            current.clear();
            sum = 0;
        }
        current.push_back(clip);
        sum += heavy;
    }
    if (!current.empty()) cut.push_back(std::move(current));
    return cut;
}

// Walks the project's clips rather than the ids, so unknown ids drop out and a repeated id yields
// its clip once. A clip whose pieces are all gone counts as having nothing said in it.
std::vector<Clip> Editor::describable(const std::vector<Uuid>& ids, const Said& said) const {
    std::vector<Clip> found;
    for (const Clip& clip : project_.clips) {
        if (std::ranges::find(ids, clip.id) == ids.end()) continue;
        const auto pieces = said.byClip.find(clip.id);
        if (pieces == said.byClip.end()) continue;
        if (std::ranges::any_of(pieces->second, [](const Said::Piece& piece) { return !piece.gone; }))
            found.push_back(clip);
    }
    const auto position = [this](const Clip& clip) {
        const auto at = std::ranges::find(project_.sources, clip.source, &Source::id);
        return at == project_.sources.end() ? 0 : at - project_.sources.begin();
    };
    // Sorting by source and then by start puts clips of the same footage next to each other, so
    // they tend to share a request.
    std::ranges::stable_sort(found, [&position](const Clip& a, const Clip& b) {
        const auto left = position(a), right = position(b);
        return left != right ? left < right : a.start < b.start;
    });
    return found;
}

std::vector<Uuid> Editor::undescribed(const Uuid& source) const {
    std::vector<const Clip*> clips;
    for (const Clip& clip : project_.clips)
        if (clip.source == source && !clip.summary) clips.push_back(&clip);
    // The pointers lead into project_.clips, so the project must not change before the ids are
    // taken.
    std::ranges::stable_sort(clips, {}, [](const Clip* clip) { return clip->start; });
    std::vector<Uuid> ids;
    for (const Clip* clip : clips) ids.push_back(clip->id);
    return ids;
}

QCoro::Task<> Editor::describeClips(std::vector<Uuid> clips, bool asking) {
    QPointer<Editor> self(this);
    // Futures are held by name: GCC destroys a temporary awaited in a coroutine twice.
    Defaults& settings = services_.preferences.store();
    auto reading = Workers::run([&settings] { return KitAsking::credentials(Ask::Model::cheap, settings); });
    const KitAsking::Credentials credentials = co_await reading;
    if (!self) co_return;
    if (!credentials.key) {
        services_.ui.showSettings(QStringLiteral("AI"));
        refuse(QStringLiteral("Add your OpenRouter key in Settings ▸ AI to describe clips"));
        co_return;
    }
    // Without asking, the clips are queued unchecked: followFootage calls this while their
    // transcription may still be queued, and a test for speech now would turn them away. describe
    // makes that test when its turn comes.
    if (!asking) {
        queueDescribing(std::move(clips), *credentials.key, credentials.model);
        co_return;
    }

    // Workers read this copy while the main thread stays free to edit the project; the price is
    // worked out from the same state as the index.
    const Project copy = project_;
    auto indexing = Workers::run([copy] { return Said(copy); });
    const Said said = co_await indexing;
    if (!self) co_return;
    const std::vector<Clip> chosen = describable(clips, said);
    if (chosen.empty()) {
        refuse(clips.size() == 1 ? QStringLiteral("Transcribe the clip first: nothing is said in them yet")
                                 : QStringLiteral("Transcribe the clips first: nothing is said in them yet"));
        co_return;
    }
    // Builds the requests in full but sends none to the model, as the estimate needs their text.
    auto pricing = Workers::run([chosen, copy, said, model = credentials.model, &settings] {
        Prices::refresh(model, settings);
        std::vector<Ask> asks;
        for (const auto& batch : batches(chosen)) asks.push_back(DescribeClips::ask(batch, copy, said));
        return estimate(asks, chosen.size(), model, settings);
    });
    const std::optional<double> price = co_await pricing;
    if (!self) co_return;

    UiPort::Confirmation question{
        .title = chosen.size() == 1 ? QString::fromStdString("Describe " + chosen.front().tag() + "?")
                                    : QStringLiteral("Describe %1 clips?").arg(chosen.size()),
        .message = KitAsking::priceSentence(price, credentials.model, false) +
                   (price ? QString() : QStringLiteral(" Its cost is not known yet; Activity will say what it was.")),
        .action = QStringLiteral("Describe")};
    const bool agreed = co_await services_.ui.confirm(std::move(question));
    if (!self || !agreed) co_return;
    // Only ids go into the queue, so the job works on the clips as they are when it starts.
    std::vector<Uuid> ids;
    for (const Clip& clip : chosen) ids.push_back(clip.id);
    queueDescribing(std::move(ids), *credentials.key, credentials.model);
}

void Editor::queueDescribing(std::vector<Uuid> clips, std::string key, std::string model) {
    QPointer<Editor> self(this);
    work_->queue(QStringLiteral("Describing"), [self, clips = std::move(clips), key = std::move(key),
                                                 model = std::move(model)](Work::Relabel relabel,
                                                                           std::stop_token stop) -> QCoro::Task<> {
        // The editor can close while the job is still waiting.
        if (!self) co_return;
        co_await self->describe(clips, key, model, std::move(relabel), std::move(stop));
    });
}

QCoro::Task<> Editor::describe(std::vector<Uuid> ids, std::string key, std::string model, Work::Relabel relabel,
                               std::stop_token stop) {
    QPointer<Editor> self(this);
    const Project start = project_;
    auto indexing = Workers::run([start] { return Said(start); });
    const Said said = co_await indexing;
    if (!self) co_return;
    const auto cut = batches(describable(ids, said));
    DescribeClips::Summaries collected;
    const OpenRouter client(std::move(key));
    for (std::size_t k = 0; k < cut.size(); ++k) {
        // Leaves the loop rather than the method, so descriptions already gathered are still
        // applied.
        if (stop.stop_requested()) break;
        const std::vector<Clip>& batch = cut[k];
        const std::string range = rangeText(batch);
        relabel(cut.size() == 1 ? QString::fromStdString("Describing " + range)
                                : QStringLiteral("Describing %1, %2 of %3")
                                      .arg(QString::fromStdString(range))
                                      .arg(k + 1)
                                      .arg(cut.size()));
        Activity record{.kind = "describe", .title = "Describe " + range, .engine = model, .started = Date::now()};
        // Each request is built from the project as it is now, while the batch and the index stay
        // as they were at the start of the run.
        const Project now = project_;
        auto asking = Workers::run([batch, now, said, client, model, stop] {
            Ask ask = DescribeClips::ask(batch, now, said);
            KitAsking::Answered answered = KitAsking::send(client, ask, model, stop);
            return std::pair{std::move(ask), std::move(answered)};
        });
        auto [ask, answered] = co_await asking;
        if (!self) co_return;
        record.request = ask.text();
        if (answered.answer) {
            record.cost = answered.answer->cost;
            record.reply = answered.answer->text;
            const auto read = DescribeClips::read(answered.answer->text, batch, said);
            for (const auto& [id, summary] : read) collected.insert_or_assign(id, summary);
            // An answer that yields no description is logged as failed but keeps its cost and
            // reply.
            record.state = read.empty() ? "failed" : "done";
            if (read.empty()) record.error = "No descriptions could be read from the answer.";
        } else {
            const bool stopped = stop.stop_requested();
            record.state = stopped ? "stopped" : "failed";
            record.error = answered.error;
            // A failed batch is told to the user and the loop goes on with the next one; a stop is
            // only recorded.
            if (!stopped) refuse(QString::fromStdString(range + " could not be described. " + answered.error));
        }
        record.ended = Date::now();
        if (package_) {
            auto logging = Workers::run([record, package = *package_] { Activity::log(record, package); });
            co_await logging;
            if (!self) co_return;
        }
    }
    // With nothing gathered there is no edit, toast or beep.
    if (collected.empty()) co_return;
    const Run run{.at = Date::now(), .by = Run::By::app, .with = model};
    edit(collected.size() == 1 ? "Describe Clip" : "Describe Clips",
         [&](Project& project) { DescribeClips::apply(collected, project, run); });
    // Counts the descriptions gathered, not the clips asked about: if 25 clips went out as 20 and
    // 5 and the second request failed, it says at most 20.
    setToast(collected.size() == 1 ? QStringLiteral("Described 1 clip")
                                   : QStringLiteral("Described %1 clips").arg(collected.size()));
    services_.ui.beep();
}

}  // namespace tarvi

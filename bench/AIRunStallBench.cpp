// The longest stall of the main loop while the editor's AI kits run on the large project against
// OpenRouter on a loopback server: a conversation whose model reads three times before it answers,
// a look run on a video, and clips described in batches. The requests, the transcript indexes and
// the prompts are made on workers; only the finish of each run is the main thread's.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/Settings/Settings.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/OpenRouterStandIn.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/LargeProject.h"
#include "bench/support/StallProbe.h"
#include "core/AI/Said.h"

namespace tarvi::bench {
namespace {

using Reply = LoopbackServer::Reply;

// The first tagged line of the clip.
std::string firstLine(const Said& said, const Clip& clip) { return said.byClip.at(clip.id).front().tag; }

// An editor on the large project, its history read, prices cached for both models.
struct Bench {
    EditorHarness harness{largeProject()};
    Editor& editor = *harness.editor;
    Said said{largeProject()};

    Bench() {
        for (const auto model : {Ask::Model::cheap, Ask::Model::strong})
            OpenRouterStandIn::price(harness.defaults, Settings::model(model, harness.defaults), Price{});
        EditorHarness::settle();
    }
    std::function<bool()> jobDone() const {
        return [this] { return !editor.work().busy(); };
    }
    void report(benchmark::State& state, const Stall& stall) const {
        stall.report(state);
        state.counters["steps"] = static_cast<double>(editor.history().past().size());
    }
};

void threeRoundConversation(benchmark::State& state) {
    needApplication();
    Bench bench;
    const auto& clips = bench.editor.project().clips;
    std::vector<Reply> replies;
    for (std::size_t round = 0; round < 3; ++round)
        replies.push_back(OpenRouterStandIn::completion(R"({"read":[")" + clips[3 * round].tag() + R"(",")" +
                                                        clips[3 * round + 1].tag() + R"("]})"));
    replies.push_back(OpenRouterStandIn::completion(
        R"({"ideas":[{"title":"Jump","cuts":[{"from":")" + firstLine(bench.said, clips[0]) + R"(","to":")" +
        firstLine(bench.said, clips[0]) + R"("}]}]})"));
    Stall stall;
    for (auto _ : state) {
        OpenRouterStandIn ai(replies);
        stall.widen(longestStall(bench.editor.findIdeas(QString(), Video::Aspect::vertical), bench.jobDone()));
        if (ai.server.requests().size() != 4) state.SkipWithError("the conversation did not make four requests");
    }
    bench.report(state, stall);
}
BENCHMARK(threeRoundConversation)->Unit(benchmark::kMillisecond)->Iterations(3);

void lookRun(benchmark::State& state) {
    needApplication();
    Bench bench;
    const Video& video = *bench.editor.video();
    // A shot on a line of every cut, the first line shown big.
    std::string shots;
    std::string first;
    for (const Cut& cut : video.cuts)
        for (const auto& [tag, piece] : bench.said.byTag)
            if (!piece.note && piece.source == cut.source && piece.start >= cut.start && piece.end <= cut.end) {
                shots += std::string(shots.empty() ? "" : ",") + R"({"at":")" + tag + R"(","layout":"face"})";
                if (first.empty()) first = tag;
                break;
            }
    const Reply reply =
        OpenRouterStandIn::completion(R"({"shots":[)" + shots + R"(],"big":[")" + first + R"("]})");
    Stall stall;
    for (auto _ : state) {
        OpenRouterStandIn ai({reply});
        stall.widen(longestStall(bench.editor.lookByAI(), bench.jobDone()));
    }
    if (bench.editor.history().past().empty()) state.SkipWithError("no look was applied");
    bench.report(state, stall);
}
BENCHMARK(lookRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// 300 clips of 48 s of one source, 4 hours of lines said every 4 seconds.
Project describable() {
    Project project;
    Source source{.path = "/nowhere/stream.mkv", .length = 14400};
    project.sources = {source};
    Transcript transcript;
    for (int i = 0; i < 300; ++i)
        project.clips.push_back(Clip{.number = i + 1, .source = source.id, .start = 48.0 * i, .end = 48.0 * (i + 1)});
    for (int k = 0; k < 3600; ++k)
        transcript.lines.push_back(Line{
            .start = 4.0 * k, .end = 4.0 * k + 3.5, .text = "and then we jump across the gap, nobody saw it coming"});
    project.transcripts.emplace(source.id, transcript);
    project.lastClip = 300;
    return project;
}

void describingClips(benchmark::State& state) {
    needApplication();
    EditorHarness harness(describable());
    Editor& editor = *harness.editor;
    OpenRouterStandIn::price(harness.defaults, Settings::model(Ask::Model::cheap, harness.defaults), Price{});
    EditorHarness::settle();
    std::vector<Uuid> ids;
    for (const Clip& each : editor.project().clips) ids.push_back(each.id);
    Stall stall;
    for (auto _ : state) {
        OpenRouterStandIn ai({OpenRouterStandIn::completion(R"({"clips":[{"clip":"C001","title":"The jump"}]})")});
        stall.widen(longestStall(editor.describeClips(ids, true), [&] { return !editor.work().busy(); }));
        state.counters["requests"] = static_cast<double>(ai.server.requests().size());
    }
    stall.report(state);
}
BENCHMARK(describingClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvi::bench

// The MCP host's own cost: a whole ping exchange over a fresh loopback connection; a tool call
// with the call log in view, against an empty log and a full one; tool calls on two projects of
// over 3 MB of text, one in 60,000 short lines, one in five long texts beside a video of 10,000 cuts,
// each a whole exchange as the assistant's bridge makes it (changes answered once the package holds
// them); and framing a large request that arrives in small pieces
// against the same request arriving at once.

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QImage>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

#include <memory>
#include <span>

#include "app/Editor/QtClock.h"
#include "app/MCP/MCPHost.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/ActivityLog.h"
#include "app/Window/Inspector/MCPActivityTab.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"
#include "core/MCP/MCPRequestReader.h"
#include "platform/json/Json.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {
namespace {

// One request on its own connection, answered by the host on this thread.
QByteArray exchange(std::uint16_t port, const QByteArray& request) {
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    loop.exec();
    return answer;
}

void pingRoundTrip(benchmark::State& state) {
    needApplication();
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    Preferences preferences(defaults);
    MCPHost host(0, folder.path() / "token", QtClock::shared(), preferences, [] { return nullptr; });
    host.start();
    const auto stored = Files::readText(folder.path() / "token");
    const QByteArray body = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const QByteArray request = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                               QByteArray::fromStdString(stored.substr(0, 64)) +
                               "\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    for (auto _ : state) {
        const auto answer = exchange(host.serverPort(), request);
        if (!answer.startsWith("HTTP/1.1 200 OK")) state.SkipWithError("no answer");
    }
    state.counters["perSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(pingRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A host serving a small project whose MCP tab shows the call log, offscreen in a 320 × 800 pane.
struct LoggedHost {
    explicit LoggedHost(BenchEditor& bench)
        : host(0, bench.folder.path() / "token", bench.clock, bench.preferences, [&bench] { return bench.editor.get(); }),
          tab(*bench.editor, host, bench.preferences) {
        tab.resize(320, 800);
        tab.show();
        paint();
    }
    // A read the host answers at once, then the tab laid out and painted; false when it failed.
    bool call() {
        const auto task = host.call("read_video", json::Value{{"video", "V1"}});
        paint();
        return !host.log().empty() && !host.log().back().failed;
    }
    void paint() {
        QCoreApplication::processEvents();
        tab.log().viewport()->render(&canvas);
    }

    MCPHost host;
    MCPActivityTab tab;
    QImage canvas{320, 800, QImage::Format_ARGB32_Premultiplied};
};

// One tool call with state.range(0) calls logged before it: none; more than the list shows, so
// that each call still lengthens it; and a full log, from which each call drops the oldest.
void toolCall(benchmark::State& state) {
    BenchEditor bench(smallProject());
    const auto logged = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<LoggedHost> served;
    for (auto _ : state) {
        // A log that grew past the size measured starts again (a full one stays full).
        if (!served || served->host.log().size() > logged) {
            state.PauseTiming();
            served.reset();
            served = std::make_unique<LoggedHost>(bench);
            for (std::size_t i = 0; i < logged; ++i) served->call();
            state.ResumeTiming();
        }
        if (!served->call()) state.SkipWithError("the call failed");
    }
}
BENCHMARK(toolCall)->Arg(0)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// The project of the shape with twenty more bookmarks over its footage: 0, 60,000 short lines; 1,
// five long texts and a video of 10,000 cuts.
Project bookmarkedProject(std::int64_t shape) {
    Project project = shape == 0 ? largeProject() : longTextProject();
    const auto first = project.lastBookmark;
    for (std::int64_t i = 0; i < 20; ++i)
        project.bookmarks.push_back(
            Bookmark{.number = first + i + 1,
                     .source = project.sources[static_cast<std::size_t>(i * 10) % project.sources.size()].id,
                     .at = 100.0 + static_cast<double>(i),
                     .note = "look here"});
    project.lastBookmark = first + 20;
    return project;
}

// The arguments of the tool measured as state.range(0): reads of bookmarks, of what changed in a
// video, of a whole video and of the overview; a rename; a search of every line.
const std::pair<const char*, const char*> largeProjectCalls[] = {
    {"list_bookmarks", "{}"},
    {"what_changed", R"({"video":"V1"})"},
    {"read_video", R"({"video":"V1"})"},
    {"rename_video", R"({"video":"V1","title":"Renamed %"})"},
    {"search_lines", R"({"query":"nobody saw"})"},
    {"overview", "{}"},
};

// The tool state.range(0) on the project of shape state.range(1).
void toolCallOnLargeProject(benchmark::State& state) {
    BenchEditor bench(bookmarkedProject(state.range(1)));
    MCPHost host(0, bench.folder.path() / "token", bench.clock, bench.preferences, [&bench] { return bench.editor.get(); });
    host.start();
    const auto token = QByteArray::fromStdString(Files::readText(bench.folder.path() / "token").substr(0, 64));
    const auto& [tool, arguments] = largeProjectCalls[state.range(0)];
    state.SetLabel(std::string(tool) + (state.range(1) == 0 ? " on short lines" : " on long texts"));
    int round = 0;
    for (auto _ : state) {
        // Each rename gives a title of its own, so that every one is a change.
        const QByteArray body = QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")") +
                                tool + R"(","arguments":)" +
                                QByteArray(arguments).replace('%', QByteArray::number(++round)) + "}}";
        const QByteArray request = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                                   "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        const auto answer = exchange(host.serverPort(), request);
        if (!answer.startsWith("HTTP/1.1 200 OK") || answer.contains(R"("isError":true)"))
            state.SkipWithError("the call failed");
        // What the call read shows in what it answers.
        state.counters["answerBytes"] = static_cast<double>(answer.size());
    }
}
BENCHMARK(toolCallOnLargeProject)->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

std::string largeRequest() {
    const std::string body(4'000'000, 'x');
    return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

// The request fed to a reader in pieces of state.range(0) bytes.
void framing(benchmark::State& state) {
    const std::string request = largeRequest();
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        MCPRequestReader reader;
        std::optional<MCPRequest> framed;
        for (std::size_t at = 0; at < request.size() && !framed; at += size) {
            const auto piece = std::string_view(request).substr(at, size);
            framed = reader.add(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
        }
        if (!framed) state.SkipWithError("not framed");
        benchmark::DoNotOptimize(framed);
    }
}
BENCHMARK(framing)->Arg(4'000)->Arg(4'194'304)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench

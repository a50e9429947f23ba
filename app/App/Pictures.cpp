/*
 * Photographs the visible windows in one coroutine. The state named by "--show" and the size are
 * applied first, then take() waits on the clock while the event loop lays out and paints the
 * result, and only then is each window that still exists grabbed and saved. Windows are held
 * weakly across that wait, since they can close during it.
 */
#include "app/App/Pictures.h"

#include <charconv>
#include <cmath>
#include <coroutine>

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "app/App/Arguments.h"
#include "app/Editor/Editor.h"
#include "app/MCP/EditorWindow.h"
#include "app/Window/Controls/WindowOrder.h"

namespace tarvi::Pictures {

namespace {

constexpr double kSettleSeconds = 2;
// The bound also keeps a rounded side well inside the range of an int.
constexpr double kLargestSide = 100000;

// Suspends the coroutine until the clock's timer fires, without blocking the event loop.
struct Wait {
    Clock& clock;
    double seconds;
    Clock::Timer timer;
    bool await_ready() const noexcept { return false; }
    // The timer is stored in the awaiter, which lives in the coroutine's frame until the wait is
    // over.
    void await_suspend(std::coroutine_handle<> resume) { timer = clock.after(seconds, [resume] { resume.resume(); }); }
    void await_resume() const noexcept {}
};

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole piece must be read: "720" passes, while "720px", " 720" and an empty piece do not.
    // from_chars ignores the locale, so the decimal sign is a point everywhere. It also accepts
    // "inf" and "nan", which side() turns away.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A side in whole pixels, when the number can be one.
std::optional<int> side(double value) {
    // The range is tested before rounding: 0.6 is refused although it would round to 1, and 1279.5
    // becomes 1280.
    if (!std::isfinite(value) || value < 1 || value > kLargestSide) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

const Clip* firstClip(const Editor& editor) {
    const auto& clips = editor.project().clips;
    return clips.empty() ? nullptr : &clips.front();
}

// Null when no video is open and also when the open one has no look, so callers need a single
// test.
const Look* openLook(const Editor& editor) {
    const Video* video = editor.video();
    return video && video->look ? &*video->look : nullptr;
}

}  // namespace

std::optional<QSize> size(const std::vector<std::string>& arguments) {
    const auto value = Arguments::value(arguments, "--size");
    if (!value) return std::nullopt;
    std::vector<double> numbers;
    std::size_t start = 0;
    // For "1280x720" the first pass reads up to index 4 and sets start to 5; the second finds no
    // "x", reads up to the end at 8 and sets start to 9, which ends the loop. Empty pieces are
    // skipped, so "1280xx720" gives the same size, while "1280x720x2" yields three numbers and is
    // refused below.
    while (start <= value->size()) {
        const std::size_t x = std::min(value->find('x', start), value->size());
        if (x > start)
            if (const auto read = number(std::string_view(*value).substr(start, x - start))) numbers.push_back(*read);
        start = x + 1;
    }
    if (numbers.size() != 2) return std::nullopt;
    const auto width = side(numbers[0]);
    const auto height = side(numbers[1]);
    if (!width || !height) return std::nullopt;
    return QSize(*width, *height);
}

void show(const std::string& state, Editor& editor) {
    using Kind = SidebarPick::Kind;
    const Project& project = editor.project();
    if (state == "picture") {
        editor.setSidebar(SidebarPick::of(Kind::layouts));
    } else if (state == "sound") {
        editor.setSidebar(SidebarPick::of(Kind::sounds));
    } else if (state == "source") {
        editor.setSidebar(project.sources.empty() ? SidebarPick::of(Kind::sources)
                                                  : SidebarPick::ofSource(project.sources.front().id));
    } else if (state == "captions") {
        editor.setInspectorTab(InspectorTab::captions);
    } else if (state == "playbooks") {
        editor.setSidebar(SidebarPick::of(Kind::playbooks));
    } else if (state == "framing") {
        // A clip starting at 12 is framed at 42 in its source. Without a clip the editor stays as
        // it is.
        if (const Clip* clip = firstClip(editor)) editor.frame(clip->source, clip->start + 30);
    } else if (state == "clip") {
        const Clip* clip = firstClip(editor);
        editor.hold(clip ? std::optional(clip->id) : std::nullopt);
        editor.setInspecting(Inspecting::browser);
        editor.setInspectorTab(InspectorTab::inspector);
    } else if (state == "transcript") {
        const Clip* clip = firstClip(editor);
        editor.hold(clip ? std::optional(clip->id) : std::nullopt);
        editor.setInspectorTab(InspectorTab::transcript);
    } else if (state == "ask") {
        editor.setInspectorTab(InspectorTab::ask);
    } else if (state == "mcp") {
        editor.setInspectorTab(InspectorTab::mcp);
    } else if (state == "shot") {
        const Look* look = openLook(editor);
        // With no shot to pick, the pick is cleared rather than left at an earlier one.
        editor.setPicked(look && !look->shots.empty() ? std::optional(Pick::shot(look->shots.front().id)) : std::nullopt);
    } else if (state == "overlay") {
        const Look* look = openLook(editor);
        editor.setPicked(look && !look->overlays.empty() ? std::optional(Pick::overlay(look->overlays.front().id))
                                                          : std::nullopt);
    }
}

QString Names::next(const QString& title, int position) {
    const QString name = title.isEmpty() ? QStringLiteral("Window %1").arg(position) : title;
    // A new title starts at zero in the map, so its first use counts 1 and stays bare; a second
    // "Trip" becomes "Trip 2".
    const int count = ++used_[name];
    return count == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(count);
}

// The folder and arguments are taken by value so that they live in the coroutine's frame across
// the wait. The clock and the stream are references and must outlive the task.
QCoro::Task<int> take(Path folder, std::vector<std::string> arguments, Clock& clock, std::ostream& out) {
    if (const auto state = Arguments::value(arguments, "--show")) {
        for (QWidget* window : WindowOrder::visible())
            if (const auto* project = dynamic_cast<const EditorWindow*>(window)) show(*state, *project->editor());
    }
    const std::vector<QWidget*> windows = WindowOrder::visible();
    if (const auto wanted = size(arguments)) {
        // A window whose minimum and maximum sizes are equal has a fixed size and keeps it.
        for (QWidget* window : windows)
            if (window->minimumSize() != window->maximumSize()) window->resize(*wanted);
    }
    std::vector<QPointer<QWidget>> held(windows.begin(), windows.end());
    co_await Wait{clock, kSettleSeconds, {}};

    try {
        Files::makeFolders(folder);
    } catch (const std::exception& error) {
        out << "error: " << error.what() << '\n' << std::flush;
        co_return 1;
    }
    Names names;
    for (std::size_t i = 0; i < held.size(); ++i) {
        QWidget* window = held[i];
        if (!window) continue;
        // The position counts in the list made before the wait, so a window closed meanwhile
        // leaves a gap instead of renumbering those after it.
        const QString name = names.next(window->windowTitle(), static_cast<int>(i) + 1);
        const Path file = folder / (name + QStringLiteral(".png")).toStdString();
        const QPixmap picture = window->grab();
        if (picture.isNull()) continue;
        if (!picture.save(QString::fromStdString(file.string()), "PNG")) {
            out << "error: “" << file.filename().string() << "” could not be written.\n" << std::flush;
            co_return 1;
        }
        // Flushed at each file, so a reader of the output learns of a picture as soon as it is
        // written. A later failure leaves the earlier files in place.
        out << file.string() << '\n' << std::flush;
    }
    co_return 0;
}

}  // namespace tarvi::Pictures

#include "bench/support/BenchEditor.h"

#include <QThreadPool>

#include "app/Support/FakeMediaPlayer.h"
#include "bench/support/BenchApplication.h"
#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/UserError.h"

namespace tarvi::bench {

namespace {

class NoVolume final : public PreviewVolume::Store {
public:
    std::optional<double> level() const override { return 1.0; }
    std::optional<bool> muted() const override { return false; }
    void write(double, bool) override {}
};

}  // namespace

void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

BenchEditor::BenchEditor(Project project, const History* stored) : volume(std::make_unique<NoVolume>()) {
    needApplication();
    ProjectPackage::write(project, package);
    if (stored) ProjectPackage::writeHistory(*stored, package);
    saver = std::make_unique<PackageSaver>(package, project);
    std::set<Uuid> missing;
    for (const Source& source : project.sources) missing.insert(source.id);
    open(std::move(project), std::move(missing));
}

BenchEditor::~BenchEditor() {
    editor.reset();
    saver->flush();
}

void BenchEditor::open(Project project, std::set<Uuid> missing) {
    editor = std::make_unique<Editor>(
        std::move(project), std::move(missing), package, [this](const Project& saved) { saver->save(saved); },
        EditorServices{
            .clock = clock,
            .ui = ui,
            .preferences = preferences,
            .volume = volume,
            .makePlayer = [this] { return std::make_shared<FakeMediaPlayer>(clock); },
            .build = [](CompositionRequest) -> QCoro::Task<VideoComposition> {
                throw UserError("not built in the benchmark");
                co_return VideoComposition{};
            },
            .saver = saver.get(),
        });
}

}  // namespace tarvi::bench

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Support/EditorHarness.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Playbooks.h"
#include "platform/system/CloudFiles.h"
#include "support/TestMedia.h"

namespace tarvi {

// An editor on a package whose first video plays three 6 s cuts: 0–6 s of source 0, 10–16 s of
// source 1 and 20–26 s of source 0 (video time 0–6, 6–12 and 12–18). Its first composition is
// loaded; the style library is a temporary folder.
class LookEditorTest : public testing::Test {
protected:
    static Project lookProject() {
        Project project = smallProject();
        auto& cuts = project.videos[0].cuts;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            cuts[i].start = 10.0 * static_cast<double>(i);
            cuts[i].end = cuts[i].start + 6;
        }
        return project;
    }

    LookEditorTest() {
        Library::setOverride(library);
        Playbooks::cache().clear();
        h.finishAll();
    }
    ~LookEditorTest() override {
        Library::setOverride(std::nullopt);
        Playbooks::cache().clear();
        CloudFiles::use(nullptr);
    }

    TemporaryFolder libraryRoot;
    Path library = libraryRoot.path() / "Library";
    EditorHarness h{lookProject()};
    Editor& editor = *h.editor;

    const Uuid& source(std::size_t i) const { return editor.project().sources[i].id; }
    const Video& video() const { return *editor.video(); }
    // The open video's look, Look() when it has none; valid until the project changes.
    const Look& look() const {
        static const Look none;
        return video().look ? *video().look : none;
    }
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
    // Sets the open video's look without a step.
    void setLook(Look look) {
        editor.apply([&](Project& project) { project.videos[0].look = std::move(look); });
        h.finishAll();
    }
    // Real footage under the open video, so that previews and stills decode: its three cuts play
    // 0.6 s each of a short movie, and the playhead stands in the first.
    void playRealFootage() {
        editor.edit("Footage", [](Project& project) {
            for (Source& source : project.sources) source.path = TestMedia::frames().string();
            for (std::size_t i = 0; i < project.videos[0].cuts.size(); ++i) {
                Cut& cut = project.videos[0].cuts[i];
                cut.start = 0.6 * static_cast<double>(i);
                cut.end = cut.start + 0.6;
            }
        });
        editor.setMissing({});
        h.finishAll();
        editor.playback().seek(0.3);
    }
    // The plan the video player draws with now.
    std::shared_ptr<const Plan> plan() const { return editor.playback().box()->plan(); }
    // A file chosen from outside the package.
    Path chosen(const std::string& name, std::string_view bytes) const {
        const Path path = libraryRoot.path() / "chosen" / name;
        Files::makeFolders(path.parent_path());
        Files::writeAtomically(path, bytes);
        return path;
    }
};

}  // namespace tarvi

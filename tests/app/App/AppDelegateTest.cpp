/*
 * Runs the application delegate through launch, service start and termination against a document
 * harness, and checks which projects open, what is stored and what the host is told. Each test
 * stores a project list in the harness's preferences, builds a delegate with chosen arguments and
 * awaits openAtLaunch() or calls the service methods directly. The callbacks given to the delegate
 * write into the fixture, where the tests read the results.
 */
#include <gtest/gtest.h>

#include "app/App/AppDelegate.h"
#include "app/Editor/StoredPaths.h"
#include "app/Support/DocumentHarness.h"
#include "app/Window/StartWindow.h"

namespace tarvi {
namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    DocumentHarness harness;
    int hostStarts = 0;
    // What the host heard of the launch's opening, with the number of projects open then.
    std::vector<std::pair<bool, std::size_t>> launchOpening;

    // The callbacks capture the fixture and the services refer to its harness, so the delegate
    // must not outlive the test. Exit does nothing, so a request to quit cannot end the test
    // process.
    AppDelegate delegate(std::vector<std::string> arguments) {
        return AppDelegate(AppDelegate::Services{.controller = *harness.controller,
                                                 .preferences = harness.preferences,
                                                 .clock = harness.clock,
                                                 .startHost = [this] { ++hostStarts; },
                                                 .launchOpening =
                                                     [this](bool opening) {
                                                         // Counted at the moment of the call, which shows
                                                         // whether the projects were open by then.
                                                         launchOpening.emplace_back(opening, opened().size());
                                                     },
                                                 .exit = [](int) {}},
                           std::move(arguments));
    }

    void store(const std::vector<Path>& paths) { StoredPaths::write(harness.preferences, "openProjects", paths); }

    std::vector<Path> opened() const {
        std::vector<Path> paths;
        for (const ProjectDocument* document : harness.controller->documents()) paths.push_back(document->package());
        return paths;
    }

    // The start window is reached through static functions, not the fixture, so one left open
    // could be seen by the next test.
    void TearDown() override { StartWindow::close(); }
};

TEST_F(AppDelegateTest, OpenNamesTheOnlyProjectOpened) {
    const Path a = harness.makePackage("A.tvproj");
    store({harness.makePackage("B.tvproj"), harness.makePackage("C.tvproj")});
    auto app = delegate({"tarvi", "--open", a.string()});
    DocumentHarness::await(app.openAtLaunch());
    EXPECT_EQ(opened(), std::vector{a});
    EXPECT_FALSE(StartWindow::shown());
}

TEST_F(AppDelegateTest, TheHostHearsOfTheLaunchsOpeningUntilTheLastProjectIsOpen) {
    const Path a = harness.makePackage("A.tvproj");
    const Path b = harness.makePackage("B.tvproj");
    // The missing project lies between two that exist, so the plain launch must carry on past it
    // and end with 2 open, not 3.
    store({a, harness.folder.path() / "Gone.tvproj", b});
    const std::vector<std::pair<std::vector<std::string>, std::size_t>> launches = {
        {{"tarvi", "--open", a.string()}, 1},
        {{"tarvi"}, 2},
    };
    for (const auto& [arguments, count] : launches) {
        launchOpening.clear();
        auto app = delegate(arguments);
        DocumentHarness::await(app.openAtLaunch());
        const std::vector<std::pair<bool, std::size_t>> heard = {{true, 0}, {false, count}};
        EXPECT_EQ(launchOpening, heard) << arguments.size();
        // The next launch expects to begin with no projects open.
        harness.controller->closeAll();
    }
}

TEST_F(AppDelegateTest, StoredProjectsThatAreGoneAreSkippedSilently) {
    const Path b = harness.makePackage("B.tvproj");
    store({harness.folder.path() / "A.tvproj", b});
    auto app = delegate({"tarvi"});
    DocumentHarness::await(app.openAtLaunch());
    EXPECT_EQ(opened(), std::vector{b});
    EXPECT_TRUE(harness.errors.empty());
}

TEST_F(AppDelegateTest, WithNothingToOpenTheStartWindowShows) {
    store({harness.folder.path() / "Gone.tvproj"});
    auto app = delegate({"tarvi"});
    DocumentHarness::await(app.openAtLaunch());
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(StartWindow::shown());
}

TEST_F(AppDelegateTest, QuittingStoresTheOpenProjectsInOrder) {
    // Made and stored with B first, so the order cannot come from the names. Closing the front
    // document then leaves A alone.
    const Path b = harness.makePackage("B.tvproj");
    const Path a = harness.makePackage("A.tvproj");
    store({b, a});
    auto app = delegate({"tarvi"});
    DocumentHarness::await(app.openAtLaunch());
    harness.controller->close(*harness.controller->documents().front());
    app.willTerminate();
    EXPECT_EQ(StoredPaths::read(harness.preferences, "openProjects"), std::vector{a});
}

TEST_F(AppDelegateTest, TakingPicturesLeavesTheStoredListAndTheHostAlone) {
    harness.preferences.set("mcp", true);
    // No project is open in this test, so storing the open ones on termination would replace this
    // entry and show up below.
    store({harness.folder.path() / "Gone.tvproj"});
    const auto before = harness.preferences.jsonText("openProjects");
    auto pictures = delegate({"tarvi", "--pictures", "out"});
    pictures.startServices();
    pictures.willTerminate();
    EXPECT_EQ(harness.preferences.jsonText("openProjects"), before);
    EXPECT_EQ(hostStarts, 0);

    // Without a folder after it the flag does not count, and this is an ordinary launch that
    // starts the host.
    auto last = delegate({"tarvi", "--pictures"});
    EXPECT_FALSE(last.picturesFolder());
    last.startServices();
    EXPECT_EQ(hostStarts, 1);
}

}  // namespace
}  // namespace tarvi

/*
 * Checks how a project is stored as a package: a folder with project.json and one transcript file
 * per transcript, named after its source's id. The tests write a project, look at which files
 * appear, and read it back. When write is also given the previous project, it compares the two and
 * touches just the files whose content differs, deleting those of transcripts that are gone.
 * Reading reports a ProjectError whose kind tells an existing, newer or damaged package apart.
 * Further cases cover leftover temporary files and failed writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "core/Format/ProjectJson.h"
#include "core/Format/ProjectPackage.h"
#include "core/Format/TranscriptJson.h"
#include "support/JsonText.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// GoogleTest builds a new fixture for each test, so a test starts with its own temporary folder.
// The package is just a path at first; nothing exists there until the test creates it.
class ProjectPackageTest : public ::testing::Test {
protected:
    // Declared before package, whose initializer uses this folder's path.
    TemporaryFolder folder;
    const Path package = folder.path() / "a.tvproj";

    // Every file below the package, as paths relative to it.
    std::set<std::string> files() const {
        std::set<std::string> found;
        // The directory iterator throws on a missing folder, so an absent package is reported as
        // having no files.
        if (!Files::exists(package)) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(package))
            if (entry.is_regular_file()) found.insert(entry.path().lexically_relative(package).string());
        return found;
    }

    // Removes the files, so that the next write shows which ones it writes.
    void clearFiles() const {
        // files() returns a finished set, so nothing is deleted while the folder is still being
        // walked. The folders themselves stay.
        for (const auto& name : files()) std::filesystem::remove(package / name);
    }

    // Places raw text in the package without going through ProjectPackage, which lets a test plant
    // content that a normal write would not produce.
    void put(const std::string& name, const std::string& text) const {
        Files::makeFolders((package / name).parent_path());
        Files::writeAtomically(package / name, text);
    }

    // Reads the package expecting a ProjectError, checks that the error carries the package path,
    // and returns its kind. An exception of another type passes through and fails the test.
    ProjectError::Kind readFailure() const {
        try {
            ProjectPackage::read(package);
        } catch (const ProjectError& error) {
            EXPECT_EQ(error.package(), package);
            return error.kind();
        }
        ADD_FAILURE() << "the package was read";
        // Reached after an unexpected successful read. The callers expect newer or damaged, so
        // this value fails their comparison too.
        return ProjectError::Kind::exists;
    }
};

std::string transcriptName(const Uuid& source) { return "transcripts/" + source.text() + ".json"; }

// Builds a small project with two sources, a transcript for each and one clip. The ids are random,
// so two calls give projects that share no ids or transcript file names.
Project twoSourceProject() {
    Project project;
    for (int i = 0; i < 2; ++i) {
        const Source source{.group = Uuid::random(), .path = "/s" + std::to_string(i) + ".mov", .length = 60};
        project.sources.push_back(source);
        // Transcripts are keyed by the id of their source, which is also what names their file.
        project.transcripts.emplace(source.id, Transcript{.lines = {Line{.start = 1, .end = 2, .text = "hi"}}});
    }
    project.clips.push_back(Clip{.number = 1, .source = project.sources[0].id, .start = 0, .end = 5});
    return project;
}

// Builds the text of a project with empty lists. The format is pasted in as raw JSON, so a caller
// can pass a number or a quoted text, and extra must begin with a comma.
std::string emptyProjectJson(const std::string& format, const std::string& extra = "") {
    return R"({"format":)" + format +
           R"(,"groups":[],"sources":[],"clips":[],"bookmarks":[],"videos":[],"styles":[],"lastClip":0,)"
           R"("lastBookmark":0,"lastVideo":0)" +
           extra + "}";
}

TEST_F(ProjectPackageTest, ReadsBackWhatWasWritten) {
    const Project project = twoSourceProject();
    ProjectPackage::write(project, package);
    EXPECT_EQ(files(), (std::set<std::string>{"project.json", transcriptName(project.sources[0].id),
                                              transcriptName(project.sources[1].id)}));
    EXPECT_EQ(ProjectPackage::read(package), project);
}

TEST_F(ProjectPackageTest, AnIdeaKeepsWhatTheOwnerAskedForAcrossASave) {
    Project project = twoSourceProject();
    // The outer braces fill the optional and the inner ones the list, since a project may have no
    // ideas at all.
    project.ideas = {{Idea{.title = "Fall", .hook = "The chair tips", .why = "It surprises",
                           .cuts = {Cut{.source = project.sources[0].id, .start = 1, .end = 4}},
                           .instruction = "moments we laugh"}}};
    ProjectPackage::write(project, package);
    // Stored under the field's own name, so that packages written before read it too.
    EXPECT_NE(Files::readText(package / "project.json").find(R"("instruction": "moments we laugh")"), std::string::npos);
    const Project back = ProjectPackage::read(package);
    ASSERT_TRUE(back.ideas && back.ideas->size() == 1);
    EXPECT_EQ(back.ideas->front().instruction, "moments we laugh");
    EXPECT_EQ(back, project);
}

TEST_F(ProjectPackageTest, FilesArePrettyWithSortedKeys) {
    ProjectPackage::create(package);
    EXPECT_EQ(Files::readText(package / "project.json"), json::dump(encode(Project()), json::Style::pretty));
    // The first 20 characters cover the opening brace, the line break, the two-space indent and
    // the first key with its empty list. Bookmarks comes first because the keys are sorted.
    EXPECT_EQ(Files::readText(package / "project.json").substr(0, 20), "{\n  \"bookmarks\": [],");
}

TEST_F(ProjectPackageTest, FormatDecidesNewerOrDamaged) {
    struct Case {
        std::string projectJson;
        std::optional<ProjectError::Kind> failure;
    };
    // The format is judged before the rest: a lone format of 2 lacks all other keys and is still
    // newer, not damaged. A format that is missing, quoted or fractional is damaged, while 0 and 1
    // both open. No failure kind means the read must succeed.
    for (const auto& [projectJson, failure] : {
             Case{R"({"format":2})", ProjectError::Kind::newer},
             Case{emptyProjectJson("2"), ProjectError::Kind::newer},
             Case{R"({"groups":[]})", ProjectError::Kind::damaged},
             Case{emptyProjectJson("\"1\""), ProjectError::Kind::damaged},
             Case{emptyProjectJson("1.5"), ProjectError::Kind::damaged},
             Case{"not json", ProjectError::Kind::damaged},
             Case{emptyProjectJson("1", R"(,"videos":[{"id":"11111111-2222-4333-8444-555555555555","number":1,)"
                                        R"("title":"t","aspect":"vertical","cuts":[]}])"),
                  ProjectError::Kind::damaged},
             Case{emptyProjectJson("0"), std::nullopt},
             Case{emptyProjectJson("1"), std::nullopt},
         }) {
        put("project.json", projectJson);
        if (failure)
            EXPECT_EQ(readFailure(), *failure) << projectJson;
        else
            EXPECT_NO_THROW(ProjectPackage::read(package)) << projectJson;
    }
    // A package folder without project.json counts as damaged.
    std::filesystem::remove(package / "project.json");
    EXPECT_EQ(readFailure(), ProjectError::Kind::damaged);
}

TEST_F(ProjectPackageTest, TranscriptFilesDamageTheWholePackage) {
    const Project project = twoSourceProject();
    ProjectPackage::write(project, package);
    const auto second = transcriptName(project.sources[1].id);
    // The texts are cut-off JSON, an object with lines alone, and a list where an object belongs.
    // One bad transcript fails the whole read, even though project.json and the first transcript
    // are intact.
    for (const std::string text : {"{", R"({"lines":[]})", "[]"}) {
        put(second, text);
        EXPECT_EQ(readFailure(), ProjectError::Kind::damaged) << text;
    }
    std::filesystem::remove(package / second);
    // A folder now has the transcript's name. That must be reported as damage and not be taken for
    // a missing transcript, which is allowed.
    Files::makeFolders(package / second);
    EXPECT_EQ(readFailure(), ProjectError::Kind::damaged);
}

TEST_F(ProjectPackageTest, MissingTranscriptsAndStrayFiles) {
    Project project = twoSourceProject();
    project.transcripts.clear();
    ProjectPackage::write(project, package);
    EXPECT_EQ(files(), std::set<std::string>{"project.json"});
    // Sources without a transcript file are normal and do not fail the read.
    EXPECT_TRUE(ProjectPackage::read(package).transcripts.empty());

    const auto stray = transcriptName(Uuid::random());
    // The text is broken JSON, but its name belongs to no source, so the read must succeed and
    // leave it out.
    put(stray, "{");
    EXPECT_TRUE(ProjectPackage::read(package).transcripts.empty());
    ProjectPackage::write(twoSourceProject(), package, &project);
    // The stray file was not a transcript of the previous project, so the write has no claim on it
    // and leaves it in place.
    EXPECT_TRUE(files().contains(stray));
}

TEST_F(ProjectPackageTest, AWriteRemovesTemporaryFilesOfKilledWriters) {
    ProjectPackage::write(twoSourceProject(), package);
    // A temporary file is named after its target: a dot, the target's name, a random id and .tmp.
    // One is planted beside project.json and one in the transcripts folder, since both places are
    // cleaned.
    const std::string leftovers[] = {".project.json." + Uuid::random().text() + ".tmp",
                                     "transcripts/." + Uuid::random().text() + ".json." + Uuid::random().text() + ".tmp"};
    for (const auto& name : leftovers) std::ofstream(package / name) << "{\"part";
    // Reading works with the half-written files still there.
    const auto before = ProjectPackage::read(package);
    // Passing the same project as new and previous leaves no content to write, so this shows that
    // the cleanup runs even when nothing changed.
    ProjectPackage::write(before, package, &before);
    for (const auto& name : leftovers) EXPECT_FALSE(Files::exists(package / name)) << name;
}

TEST_F(ProjectPackageTest, ATranscriptsFolderLeadingOutOfThePackageIsNeitherWrittenNorSwept) {
    const Path outside = folder.path() / "theirs";
    // The name has the exact shape of a leftover, so a cleanup that followed the link would delete
    // this file.
    const Path planted = outside / ("." + Uuid::random().text() + ".json." + Uuid::random().text() + ".tmp");
    Files::makeFolders(outside);
    Files::writeAtomically(planted, "theirs");
    Files::makeFolders(package);
    // The link takes the place of the package's own transcripts folder and points at a folder
    // beside the package.
    std::filesystem::create_symlink(outside, package / "transcripts");

    EXPECT_THROW(ProjectPackage::write(twoSourceProject(), package), UserError);
    // The distance between the iterators is the number of entries outside: still just the planted
    // file, so no transcript was written through the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), std::filesystem::directory_iterator()), 1);
    // The cleanup is also called on its own, because the failed write may have stopped before
    // reaching it.
    ProjectPackage::removeLeftovers(package);
    EXPECT_TRUE(Files::exists(planted));
}

TEST_F(ProjectPackageTest, WritesOnlyWhatChanged) {
    const Project previous = twoSourceProject();
    ProjectPackage::write(previous, package);

    // A case edits a copy of the previous project and then names the files the write should
    // produce. The expected names are computed from the edited project because the ids are random.
    struct Case {
        const char* what;
        std::function<void(Project&)> change;
        std::function<std::set<std::string>(const Project&)> written;
    };
    const std::vector<Case> cases{
        {"nothing", [](Project&) {}, [](const Project&) { return std::set<std::string>{}; }},
        {"one transcript",
         [](Project& p) { p.transcripts.at(p.sources[1].id).edit().lines[0].text = "hello"; },
         [](const Project& p) { return std::set<std::string>{transcriptName(p.sources[1].id)}; }},
        {"one clip", [](Project& p) { p.clips[0].rating = 1; },
         [](const Project&) { return std::set<std::string>{"project.json"}; }},
        {"a new transcript",
         [](Project& p) {
             p.sources.push_back(Source{.path = "/new.mov"});
             p.transcripts.emplace(p.sources.back().id, Transcript());
         },
         [](const Project& p) { return std::set<std::string>{"project.json", transcriptName(p.sources.back().id)}; }},
        {"a transcript for no source",
         [](Project& p) { p.transcripts.emplace(Uuid::random(), Transcript()); },
         [](const Project& p) {
             for (const auto& [id, transcript] : p.transcripts)
                 if (!p.source(id)) return std::set<std::string>{transcriptName(id)};
             return std::set<std::string>{};
         }},
    };
    for (const auto& [what, change, written] : cases) {
        Project project = previous;
        change(project);
        // The disk is emptied after the first write, so a file found afterwards was written by the
        // call below. That call compares with the previous project in memory and not with the
        // disk, so the "nothing" case leaves the package empty.
        clearFiles();
        ProjectPackage::write(project, package, &previous);
        EXPECT_EQ(files(), written(project)) << what;
    }
}

TEST_F(ProjectPackageTest, RemovedTranscriptsDoNotComeBack) {
    const Project previous = twoSourceProject();
    ProjectPackage::write(previous, package);
    Project project = previous;
    const Uuid removed = project.sources[1].id;
    project.sources.pop_back();
    project.transcripts.erase(removed);
    // The removed transcript is known from the previous project, which is how the write finds the
    // file to delete.
    ProjectPackage::write(project, package, &previous);
    EXPECT_EQ(files(), (std::set<std::string>{"project.json", transcriptName(project.sources[0].id)}));

    // A transcript taken out while its source stays (an undone transcription) stays out too.
    Project undone = project;
    undone.transcripts.clear();
    ProjectPackage::write(undone, package, &project);
    // The sources are still listed, so a transcript file left on disk would be picked up by this
    // read and make the projects differ.
    EXPECT_EQ(ProjectPackage::read(package), undone);
}

TEST_F(ProjectPackageTest, WriteFailuresPassThrough) {
    // A plain file occupies the package path, so no folder can be made there.
    Files::writeAtomically(package, "a plain file");
    EXPECT_THROW(ProjectPackage::write(Project(), package), FileError);

    const Path other = folder.path() / "b.tvproj";
    Project notFinite;
    // JSON has no way to write not-a-number, so encoding throws. The error must come before
    // project.json is created, or a failed save would leave a broken package behind.
    notFinite.clips.push_back(Clip{.number = 1, .start = 0, .end = std::nan("")});
    EXPECT_THROW(ProjectPackage::write(notFinite, other), json::EncodeError);
    EXPECT_FALSE(Files::exists(other / "project.json"));
}

TEST_F(ProjectPackageTest, CreateMakesAnEmptyProjectOnlyWhereNothingIs) {
    ProjectPackage::create(package);
    EXPECT_EQ(files(), std::set<std::string>{"project.json"});
    EXPECT_EQ(ProjectPackage::read(package), Project());

    const Path file = folder.path() / "file.tvproj";
    Files::writeAtomically(file, "x");
    // Neither an existing package nor an unrelated file may be replaced. Both give the same kind
    // of error, each with its own path.
    for (const Path& taken : {package, file}) {
        try {
            ProjectPackage::create(taken);
            ADD_FAILURE() << taken;
        } catch (const ProjectError& error) {
            EXPECT_EQ(error, ProjectError(ProjectError::Kind::exists, taken));
        }
    }
    // The refused call must leave the file's content as it was.
    EXPECT_EQ(Files::readText(file), "x");
}

TEST_F(ProjectPackageTest, MessagesNameThePackage) {
    // Messages show just the last part of the path. The case below ends in a slash, which must not
    // leave the name empty.
    EXPECT_STREQ(ProjectError(ProjectError::Kind::exists, "h/a.tvproj").what(), "“a.tvproj” is already there.");
    EXPECT_STREQ(ProjectError(ProjectError::Kind::newer, "/x/a.tvproj/").what(),
                 "“a.tvproj” was made by a newer version of Tarvi. Update Tarvi to open it.");
    EXPECT_STREQ(ProjectError(ProjectError::Kind::damaged, "a.tvproj").what(),
                 "“a.tvproj” could not be opened. It is damaged or is not a Tarvi project.");
    // Errors compare by kind as well as path.
    EXPECT_NE(ProjectError(ProjectError::Kind::exists, "a.tvproj"), ProjectError(ProjectError::Kind::newer, "a.tvproj"));
    EXPECT_EQ(ProjectPackage::fileExtension, "tvproj");
}

}  // namespace
}  // namespace tarvi

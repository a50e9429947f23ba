#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include "app/Editor/PackageSaver.h"
#include "platform/system/UserError.h"

namespace tarvi {
namespace {

// A disk that fills up and is freed again: its writes throw what a full disk throws while `full`.
// The languages of the projects that reached it, and of the projects each was written against.
struct FillingDisk {
    std::atomic<bool> full = false;
    std::atomic<bool> historyFull = false;
    std::mutex lock;
    std::vector<std::string> written;
    std::vector<std::string> against;

    PackageWriting writing() {
        return {
            .project =
                [this](const Project& project, const Path&, const Project& previous) {
                    if (full) throw FileError("project.json", "written", ENOSPC);
                    const std::lock_guard guard(lock);
                    written.push_back(project.language.value_or(""));
                    against.push_back(previous.language.value_or(""));
                },
            .history =
                [this](const History&, const Path&) {
                    if (historyFull) throw FileError("undo.json", "written", ENOSPC);
                },
        };
    }
};

Project inLanguage(const std::string& language) {
    Project project;
    project.language = language;
    return project;
}

class PackageSaverTest : public testing::Test {
protected:
    PackageSaverTest() {
        // Queued to the test's thread, as the document receives it.
        QObject::connect(&saver, &PackageSaver::failed, &receiver, [this](const QString& message) { told << message; });
    }
    // Why the saves asked for so far could not be written, once their write has ended; nothing
    // when they were. The failures told by then have arrived.
    PackageSaver::Unsaved written() {
        auto future = saver.written();
        PackageSaver::Unsaved failure;
        try {
            future.waitForFinished();
        } catch (const UserError& error) {
            failure = error.what();
        }
        QCoreApplication::processEvents();
        return failure;
    }

    FillingDisk disk;
    QObject receiver;
    QStringList told;
    PackageSaver saver{"/package", inLanguage("en"), disk.writing()};
};

// The system's own words for a full disk, in the language the tests run in (asked when a test
// runs: the language is set after the program starts).
std::string fullDisk() { return "“project.json” could not be written: " + std::generic_category().message(ENOSPC) + "."; }

TEST_F(PackageSaverTest, AFailedWriteFinishesItsWaitersWithTheFailure) {
    saver.save(inLanguage("de"));
    EXPECT_EQ(written(), std::nullopt);
    disk.full = true;
    saver.save(inLanguage("fr"));
    EXPECT_EQ(written(), fullDisk());
    EXPECT_EQ(saver.unsaved(), fullDisk());
    // A caller that asks only after the write failed (the writer was quicker) hears the same
    // failure: its change is not in the package either.
    EXPECT_EQ(written(), fullDisk());
}

TEST_F(PackageSaverTest, AfterAFailureTheNextWriteIsAgainstWhatTheDiskHolds) {
    disk.full = true;
    saver.save(inLanguage("de"));
    ASSERT_TRUE(written());
    disk.full = false;
    saver.save(inLanguage("fr"));
    EXPECT_EQ(written(), std::nullopt);
    EXPECT_EQ(saver.unsaved(), std::nullopt);
    EXPECT_EQ(disk.written, std::vector<std::string>{"fr"});
    EXPECT_EQ(disk.against, std::vector<std::string>{"en"});
}

TEST_F(PackageSaverTest, AFailureGoingOnIsToldOnceUntilAWriteSucceeds) {
    disk.full = true;
    for (const char* language : {"de", "fr", "it"}) {
        saver.save(inLanguage(language));
        EXPECT_EQ(written(), fullDisk());
    }
    EXPECT_EQ(told, QStringList{QString::fromStdString(fullDisk())});
    disk.full = false;
    saver.save(inLanguage("es"));
    EXPECT_EQ(written(), std::nullopt);
    disk.full = true;
    saver.save(inLanguage("pt"));
    EXPECT_EQ(written(), fullDisk());
    EXPECT_EQ(told.size(), 2);
}

TEST_F(PackageSaverTest, FailuresAlreadyToldAreNotToldAgain) {
    saver.toldUnsaved();
    disk.full = true;
    saver.save(inLanguage("de"));
    EXPECT_EQ(written(), fullDisk());
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(PackageSaverTest, AFailedHistoryWriteIsToldAndKeptUntilOneSucceeds) {
    disk.historyFull = true;
    saver.saveHistory(History());
    saver.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(saver.unsaved(), "“undo.json” could not be written: " + std::generic_category().message(ENOSPC) + ".");
    EXPECT_EQ(told.size(), 1);
    // The project is written all the same; the history still is not.
    saver.save(inLanguage("de"));
    EXPECT_EQ(written(), std::nullopt);
    EXPECT_TRUE(saver.unsaved());
    disk.historyFull = false;
    saver.saveHistory(History());
    saver.flush();
    EXPECT_EQ(saver.unsaved(), std::nullopt);
}

}  // namespace
}  // namespace tarvi

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Playbooks.h"
#include "platform/system/CloudFiles.h"
#include "support/AwayFiles.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// A library in a temporary folder, a temporary folder for saves' working folders, an empty
// listing cache and the standing cloud files; all put back afterwards.
class PlaybookStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Library::setOverride(root_.path() / "Library");
        Playbooks::cache().clear();
        if (const char* old = std::getenv("TMPDIR")) oldTemporary_ = old;
        std::filesystem::create_directories(temporary());
        ::setenv("TMPDIR", temporary().c_str(), 1);
    }
    void TearDown() override {
        Library::setOverride(std::nullopt);
        Playbooks::cache().clear();
        CloudFiles::use(nullptr);
        if (oldTemporary_)
            ::setenv("TMPDIR", oldTemporary_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    Path root() const { return root_.path(); }
    Path temporary() const { return root_.path() / "tmp"; }
    Path project() const { return root_.path() / "Show.tvproj"; }

    // A library playbook folder holding the given text.
    Path put(const std::string& folder, const std::string& text) {
        const Path path = Library::playbooks() / folder;
        std::filesystem::create_directories(path);
        std::ofstream(path / "playbook.json") << text;
        return path;
    }

    static void writeFile(const Path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    TemporaryFolder root_;
    std::optional<std::string> oldTemporary_;
};

}  // namespace tarvi

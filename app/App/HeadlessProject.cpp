#include "app/App/HeadlessProject.h"

#include <iostream>

#include "core/Format/ProjectPackage.h"
#include "core/Format/ProjectSummary.h"
#include "core/Media/SourceFinder.h"

namespace tarvi::HeadlessProject {

void create(const std::string& path) { ProjectPackage::create(path); }

void summary(const std::string& path) {
    Project project = ProjectPackage::read(path);
    const auto missing = SourceFinder::find(project);
    std::cout << ProjectSummary::text(project, missing) << '\n';
}

}  // namespace tarvi::HeadlessProject

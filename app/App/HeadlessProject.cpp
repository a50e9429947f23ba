#include "app/App/HeadlessProject.h"

#include "core/Format/ProjectPackage.h"

namespace tarvi::HeadlessProject {

void create(const std::string& path) { ProjectPackage::create(path); }

}  // namespace tarvi::HeadlessProject

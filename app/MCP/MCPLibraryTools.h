#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// The assistant's tools that concern the user's library rather than the open project: playbooks
// and sound files. Each gives the reply text or throws a UserError whose message is the reply.
// They read and write the library on the calling thread, any thread.
namespace tarvi::MCPLibraryTools {

// One line per playbook of the library listing: id, name in curly quotes, kind, about, values.
std::string listPlaybooks();
// The stored JSON of the playbook named by "playbook".
std::string readPlaybook(const nlohmann::json& arguments);
// The sound library's files, a line each, filtered by "search" and capped at 300 lines.
std::string listSounds(const nlohmann::json& arguments);
// Saves "playbook" (JSON text or an object) to the library as a new playbook or the next version
// of the one with its id. An absolute path of a picture, video or sound file in a layer of that
// kind (LayerFiles) is copied into the playbook's assets and the layer made to name the copy; the
// copies may be large, so it runs on a worker.
std::string writePlaybook(const nlohmann::json& arguments);

}  // namespace tarvi::MCPLibraryTools

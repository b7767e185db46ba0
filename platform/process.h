// The running process: its identity, its environment and its modules. Texts are UTF-8.

#pragma once

#include <string>
#include <string_view>

namespace DAZodadeNS::platform {

unsigned processId();

/// Empty if the variable is not set.
std::string environmentVariable(const char* name);

/// Whether the name ends as that of a dynamic library does.
bool isLibraryName(std::string_view fileName);

/// The directory of the loaded module called `name`, with its closing separator; that of the
/// program if there is no such module. The name may lack its extension and version. Empty on
/// failure.
std::string moduleDirectory(std::string_view name);

/// Null on failure. A name without a directory is searched for in the system's way.
void* loadModule(const std::string& path);
void* findSymbol(void* module, const char* name);
void unloadModule(void* module);

}  // namespace DAZodadeNS::platform

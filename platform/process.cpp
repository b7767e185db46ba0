#include "platform/process.h"

#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace DAZodadeNS::platform {
namespace {

struct ModuleSearch {
  std::string_view name;
  const char* path = nullptr;
};

int matchModule(dl_phdr_info* module, size_t /*size*/, void* context) {
  auto& search = *static_cast<ModuleSearch*>(context);
  const std::string_view path = module->dlpi_name;
  const std::string_view file = path.substr(path.rfind('/') + 1);
  const bool isVersionOf =
      file.starts_with(search.name) && file.substr(search.name.size()).starts_with('.');
  if (path != search.name && file != search.name && !isVersionOf) return 0;
  search.path = module->dlpi_name;
  return 1;
}

}  // namespace

unsigned processId() {
  return static_cast<unsigned>(getpid());
}

std::string environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isLibraryName(std::string_view fileName) {
  return fileName.ends_with(".so") || fileName.ends_with(".dll");
}

std::string moduleDirectory(std::string_view name) {
  ModuleSearch search{name};
  dl_iterate_phdr(matchModule, &search);
  std::error_code error;
  const std::filesystem::path file = search.path
                                         ? std::filesystem::absolute(search.path, error)
                                         : std::filesystem::read_symlink("/proc/self/exe", error);
  return file.lexically_normal().remove_filename();
}

void* loadModule(const std::string& path) {
  // An empty name would give the program itself.
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(void* module, const char* name) {
  return module && name ? dlsym(module, name) : nullptr;
}

void unloadModule(void* module) {
  if (module) dlclose(module);
}

}  // namespace DAZodadeNS::platform

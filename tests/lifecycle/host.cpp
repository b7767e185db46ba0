// Loads the library, has a module use it, cleans up and unloads both, twice: a library that leaves
// anything behind, or cannot start again, fails here. Under AddressSanitizer, so does a leak.

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace {

bool fail(const char* what, const char* detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail ? detail : "");
  return false;
}

bool loadUseAndUnload(const char* library, const char* module) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail("cannot load the library", dlerror());
  void* user = dlopen(module, RTLD_NOW | RTLD_LOCAL);
  if (!user) return fail("cannot load the module", dlerror());

  const auto use = reinterpret_cast<const char* (*)()>(dlsym(user, "useLibrary"));
  const auto cleanUp = reinterpret_cast<void (*)()>(dlsym(user, "cleanUpLibrary"));
  if (!use || !cleanUp) return fail("the module lacks a function", dlerror());
  if (const char* failure = use()) return fail("the library got wrong", failure);
  cleanUp();

  dlclose(user);
  dlclose(handle);
  if (dlopen(library, RTLD_NOW | RTLD_NOLOAD)) return fail("the library stays loaded", library);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lifecycle_host LIBRARY MODULE\n");
    return 2;
  }
  for (int cycle = 0; cycle < 2; ++cycle)
    if (!loadUseAndUnload(argv[1], argv[2])) return EXIT_FAILURE;
  return EXIT_SUCCESS;
}

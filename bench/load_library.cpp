// Loads the library that it is given, if any, and exits.

#include <cstdlib>

#include <dlfcn.h>

int main(int argc, char** argv) {
  return argc < 2 || dlopen(argv[1], RTLD_LAZY) ? EXIT_SUCCESS : EXIT_FAILURE;
}

/*
 * Finds the directory of a module and makes a URI of it or of one file in it; library loading and
 * symbol lookup go on to the platform layer. getModuleUri() asks the environment variable, then
 * the module, then falls back to the current directory, and moves on while the directory is still
 * empty.
 */
#include "dazodade/foundation/lock.h"
#include "dazodade/io/uri.h"

#include "foundation/text.h"
#include "platform/process.h"

namespace DAZodadeNS {
namespace {

bool isGiven(const char* text) {
  return text && *text;
}

UnicodeString directoryFromVariable(const char* name) {
  const ZRMutex guard;
  const ZRUri uri(fromUtf8(platform::environmentVariable(name)), ZRUri::URISTR_BY_SCHEME);
  return uri.isFile() && uri.isFileExists() ? uri.getLocalPath() : UnicodeString();
}

}  // namespace

ZRUri ZRUri::getModuleUri(const char* moduleName, const char* fileName, const char* variableName) {
  UnicodeString directory;
  if (isGiven(variableName)) directory = directoryFromVariable(variableName);
  if (directory.isEmpty() && isGiven(moduleName))
    directory = fromUtf8(platform::moduleDirectory(moduleName));
  if (directory.isEmpty()) {
    if (fileName && platform::isLibraryName(fileName)) return ZRUri(ZRCStr(fileName));
    directory = u".";
  }

  // The root is nothing but its separator.
  const bool hasSeparator = toView(directory).ends_with(u'/') || toView(directory).ends_with(u'\\');
  // "/opt/lib/" becomes "/opt/lib", but "/" has length 1 and stays, as cutting it would leave an
  // empty text.
  if (hasSeparator && directory.length() > 1) directory.truncate(directory.length() - 1);
  ZRUri uri(directory, URISTR_BY_SCHEME);
  if (!isGiven(fileName)) return uri;
  // Resolution drops what follows the last slash of a base, so without this the file name would
  // replace the last directory.
  uri.toDirectory();
  return {uri, ZRCStr(fileName)};
}

ZRModuleHandle ZRUri::loadLibrary() const {
  return static_cast<ZRModuleHandle>(platform::loadModule(toUtf8(getLocalPath())));
}

void* ZRUri::getProcAddress(ZRModuleHandle module, const char* name) {
  return platform::findSymbol(module, name);
}

void ZRUri::freeLibrary(ZRModuleHandle module) {
  platform::unloadModule(module);
}

}  // namespace DAZodadeNS

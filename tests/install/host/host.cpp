// What must work across the library's boundary: deriving from its classes and catching its error.

#include <cstdlib>

#include <dazodade/dazodade.h>

using namespace DAZodadeNS;

class HostTable : public ZRNameTable {
public:
  ZR_DECLARE_TYPE(HostTable, ZRNameTable, 0x12345678)
};

int main() {
  const ZRPtr<ZRRCObject> object = new HostTable;
  const ZRPtr<ZRNameTable> table = object;
  if (!table || table->getNameEnum(u"block") != NAME_BLOCK) return EXIT_FAILURE;
  try {
    throwCommonError(ERR_CANNOT_OPEN_FILE, FN_TEMP_FILE, table->getTypeName());
  } catch (const ZRError& error) {
    return error.getMessage() == u"Cannot open file: HostTable" ? EXIT_SUCCESS : EXIT_FAILURE;
  }
}

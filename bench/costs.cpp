/*
 * Adds the rows that have no peer: parsing property values, formatting a number and a date, and
 * starting a process with and without the library. The last two rows differ just in the argument,
 * so their difference is the time that loading takes.
 */
#include <iterator>
#include <stdexcept>

#include <dazodade/dazodade.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench/bench.h"

namespace bench {
namespace {

using namespace DAZodadeNS;

const UnicodeString kPropertyTexts[] = {u"10.5pt", u"justify", u"#202020", u"-12mm",
                                        u"50%",    u"'Serif'", u"1.4",     u"auto"};

uint64_t parseProperties() {
  uint64_t units = 0;
  // One call parses all eight texts, so addCosts gives their count as the operations and the
  // printed time is per text.
  for (const UnicodeString& text : kPropertyTexts) units += ZRParser::parse(text).getUnitType();
  return units;
}

Work formatting(const UnicodeString& format) {
  return [format] { return ZRXlsFormatString().FormatString(format, 45123.456).length(); };
}

uint64_t startProcess(const char* library) {
  // With a null library the list ends after the program's name, so the child finds nothing to
  // load.
  const char* arguments[] = {LOADER_PATH, library, nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawn(&child, LOADER_PATH, nullptr, nullptr, const_cast<char**>(arguments), nullptr) !=
          0 ||
      waitpid(child, &status, 0) != child || status != 0)
    throw std::runtime_error("cannot run " LOADER_PATH);
  return status;
}

}  // namespace

void addCosts(Table& table) {
  table.costs.push_back({"ZRParser::parse", std::size(kPropertyTexts), parseProperties});
  table.costs.push_back({"FormatString of a number", 1, formatting(u"#,##0.00")});
  table.costs.push_back({"FormatString of a date", 1, formatting(uR"(yyyy/mm/dd\ h:mm)")});
  table.costs.push_back({"start a process", 1, [] { return startProcess(nullptr); }});
  table.costs.push_back({"the same, loading the library and all it needs", 1,
                         [] { return startProcess(LIBRARY_PATH); }});
}

}  // namespace bench

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/field_reader.h"

namespace DAZodadeNS {

/// The structure of a property-set stream (MS-OLEPS 2.21): where each property's value lies.
class PropertySetStream {
public:
  struct Property {
    uint32_t id;
    uint32_t type;
    FieldReader value;
  };

  struct Section {
    std::vector<Property> properties;
    /// A section with a dictionary holds user-defined properties.
    bool hasDictionary = false;
    std::map<uint32_t, std::string_view> dictionary;
  };

  explicit PropertySetStream(std::string bytes) : bytes_(std::move(bytes)) {}
  PropertySetStream(const PropertySetStream&) = delete;
  PropertySetStream& operator=(const PropertySetStream&) = delete;

  /// False if anything is broken; the sections that are sound are read all the same.
  bool parse();
  const std::vector<Section>& sections() const { return sections_; }

private:
  bool parseSection(FieldReader start, Section& section);
  bool parseDictionary(FieldReader entries, int64_t longestName, Section& section);
  bool claimEntry();

  std::string bytes_;
  std::vector<Section> sections_;
  size_t entriesLeft_ = 0;
};

}  // namespace DAZodadeNS

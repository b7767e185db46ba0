#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xml/parser/name_cache.h"

namespace DAZodadeNS::markup {

struct Attribute {
  QName name;
  ZRName ns;
  size_t valueStart;
  size_t valueEnd;
};

/// The attributes of a start tag. Their values lie end to end in one buffer.
class TagAttributes {
public:
  void clear() {
    attributes_.clear();
    values_.clear();
  }

  /// The value of an attribute is appended to this before the attribute is added.
  std::u16string& valueBuffer() { return values_; }
  Attribute& add(const QName& name) {
    const size_t start = attributes_.empty() ? 0 : attributes_.back().valueEnd;
    return attributes_.emplace_back(Attribute{name, ZRName(), start, values_.size()});
  }

  size_t size() const { return attributes_.size(); }
  const Attribute& operator[](size_t index) const { return attributes_[index]; }
  auto begin() { return attributes_.begin(); }
  auto end() { return attributes_.end(); }
  auto begin() const { return attributes_.begin(); }
  auto end() const { return attributes_.end(); }

  std::u16string_view valueOf(const Attribute& attribute) const {
    return {values_.data() + attribute.valueStart, attribute.valueEnd - attribute.valueStart};
  }

private:
  std::vector<Attribute> attributes_;
  std::u16string values_;
};

/// Finds the attributes of one tag that have the name of an earlier one.
class DuplicateFinder {
public:
  explicit DuplicateFinder(const TagAttributes& attributes) : attributes_(attributes) {}

  /// To be asked about each attribute in turn, once its namespace is known.
  bool isDuplicate(size_t index) {
    const uint64_t key = keyOf(attributes_[index]);
    if (attributes_.size() > kMostToCompare) return !keys_.insert(key).second;
    for (size_t earlier = 0; earlier < index; ++earlier)
      if (keyOf(attributes_[earlier]) == key) return true;
    return false;
  }

private:
  static constexpr size_t kMostToCompare = 32;

  static uint64_t keyOf(const Attribute& attribute) {
    const std::hash<ZRName> number;
    return uint64_t{number(attribute.ns)} << 32 | number(attribute.name.localName);
  }

  const TagAttributes& attributes_;
  // Not hashed: a document could choose names that collide.
  std::set<uint64_t> keys_;
};

}  // namespace DAZodadeNS::markup

#pragma once

#include <iterator>

#include "dazodade/xml/parser.h"

namespace DAZodadeNS {

/// How a position description names each ZRXmlParser::EventType.
inline constexpr const char16_t* kEventNames[] = {
    u"START_DOCUMENT",
    u"END_DOCUMENT",
    u"START_TAG",
    u"END_TAG",
    u"TEXT",
    u"CDSECT",
    u"ENTITY_REF",
    u"IGNORABLE_WHITESPACE",
    u"PROCESSING_INSTRUCTION",
    u"COMMENT",
    u"DOCDECL",
};
static_assert(std::size(kEventNames) == ZRXmlParser::DOCDECL + 1);

}  // namespace DAZodadeNS

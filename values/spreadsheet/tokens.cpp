/*
 * Cuts the compiled token string of a section into its tokens, one per call. The first character
 * decides how many characters belong to a token, and the caller's view moves past them, so looping
 * until the view is empty walks the whole section.
 */
#include "values/spreadsheet/tokens.h"

#include <algorithm>

namespace DAZodadeNS::xls {
namespace {

std::u16string_view take(std::u16string_view& tokens, size_t length) {
  const std::u16string_view taken = tokens.substr(0, length);
  tokens.remove_prefix(taken.size());
  return taken;
}

Token takeLiteral(std::u16string_view& tokens) {
  take(tokens, 1);
  // Without a closing quote the content runs to the end, and the next take removes nothing.
  const std::u16string_view content = take(tokens, tokens.find(TOKEN_LITERAL));
  take(tokens, 1);
  return {TOKEN_LITERAL, content};
}

Token takeAmPm(std::u16string_view& tokens) {
  // The two halves are equally long.
  const size_t half = std::min(tokens.find(u'/'), tokens.size());
  // For "AM/PM" half is 2, so 5 characters are taken.
  return {TOKEN_AM_PM, take(tokens, 2 * half + 1)};
}

}  // namespace

Token takeToken(std::u16string_view& tokens) {
  switch (const char16_t first = tokens.front()) {
    case TOKEN_LITERAL: return takeLiteral(tokens);
    case TOKEN_ESCAPE: return {TOKEN_LITERAL, take(tokens, 2).substr(1)};
    case u'A':
    case u'a': return takeAmPm(tokens);
    case u'E':
    case u'e': return {TOKEN_EXPONENT, take(tokens, 2)};
    case TOKEN_FILL:
    case TOKEN_YEAR:
    case TOKEN_MONTH:
    case TOKEN_DAY:
    case TOKEN_ERA:
    case TOKEN_HOUR:
    case TOKEN_MINUTE:
    case TOKEN_SECOND: return {first, take(tokens, 2)};
    default: return {first, take(tokens, 1)};
  }
}

}  // namespace DAZodadeNS::xls

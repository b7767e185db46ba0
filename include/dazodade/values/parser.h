#pragma once

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/tokenizer.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

/// Turns a whole text into one value. Nothing fails: a text that is not understood comes back
/// unchanged as a string with UNIT_NONE, and a part of a link that is not understood is skipped.
class ZR_API ZRParser {
public:
  ZRParser() = delete;

  /// One signed number with its unit, name, quoted string or '#' colour. A number may have an
  /// exponent, as ZRValue::toValueText() writes a real below 1e-4 or from 1e6: "1e-005em" is a real
  /// with UNIT_EM, while "1em" has no exponent. The exponent's sign and whole digits follow the 'e'
  /// directly: "1e 3" and "1e3.5" stay text. "-0" is the real, as toValueText() writes it.
  static ZRValue parse(const UnicodeString& text,
                       ZRTokenizer::TokenizerType type = ZRTokenizer::TOKENIZER_PLAIN);
  /// One name or quoted string.
  static ZRValue parseNonNumeric(const UnicodeString& text,
                                 ZRTokenizer::TokenizerType type = ZRTokenizer::TOKENIZER_PLAIN);

  /// "#f00", rgb(), cmyk() or rgb-icc() as a colour value; a lone name, number or string as parse()
  /// gives it. With `iccSuffix`, icc-color() may stand alone or follow a colour, and whatever else
  /// follows a colour is ignored. The colour spaces are #CMYK, #GRAYSCALE, #SEPARATION and
  /// #REGISTRATION. An argument may have an exponent, as ZRColor::toString() writes the smallest.
  static ZRValue parseColor(const UnicodeString& text, bool iccSuffix = false);

  // Links. The first three give compounds with any of the members uri, page, last-page, view, zoom,
  // left, top, width, height (these four in points), nameddest and javascript. The parameters end
  // at either of the last two, or at one that is not known, which is kept as a string.

  /// "doc.pdf#page=3&zoom=150,0,0". Without a named destination, the page defaults to 1 and the
  /// view to xyz. Null without a document and, if `strict`, without parameters that lead to a page.
  static ZRValue parsePDFOpenParameters(const UnicodeString& text, bool strict = false);
  /// A name or a page number, which is also the compound's unnamed member, then perhaps '#' and
  /// parameters; or those alone. Null for a blank text.
  static ZRValue parseInternalDestination(const UnicodeString& text, int defaultPage = 1);
  /// A URI whose fragment is a destination's name or parameters. Null for an empty text.
  static ZRValue parseXlinkHref(const UnicodeString& text);

  /// "fitr 0pt 0pt 100pt 50pt": the type's name or, if numbers follow, a compound of it and zoom,
  /// left, top, right and bottom. Only absolute lengths count. The default is xyz-top.
  static ZRValue parseDestinationType(const UnicodeString& text);
  /// "book.xlsx#sheet=2&chart=1": a compound of sheet and chart, or null if there is neither.
  static ZRValue parseExcelOpenParameters(const UnicodeString& text);
  /// "a.svg#key=value&...": the text before the '#', with the unescaped parameters as members.
  static ZRValue parseUriFragmentParameters(const UnicodeString& text, bool lowerKeys = false);
};

}  // namespace DAZodadeNS

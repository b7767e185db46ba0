// List numbering, kansuji, languages and spreadsheet formats. An input is a switch byte, eight
// bytes of a number, the format and, after a line feed, a language tag.

#include <bit>

#include "foundation/text.h"
#include "fuzz/fuzz.h"
#include "io/field_reader.h"

namespace DAZodadeNS::fuzz {
namespace {

void formatCell(const UnicodeString& format, double value, Switches& switches) {
  ZRXlsFormatString engine;
  engine.setDate1904(static_cast<int>(switches.take()));
  ZRXlsFormatString::CELLV cell = {1, value, format};
  // A width from 1 to 29 in steps of 4, as take(8) gives 0 to 7.
  const ZRValue width = 1 + 4 * switches.take(8);
  UnicodeString out;
  unsigned char colour = 0;
  engine.fmtnum(&cell, width, format, out, &colour);
  engine.fmtstr(&cell, width, format, out, &colour);
  engine.FormatString(format, value);
}

void formatListNumber(const UnicodeString& format, int64_t number, const UnicodeString& tag,
                      Switches& switches) {
  constexpr ZRNameEnum kModes[] = {NAME_GROUPING, NAME_READABLE};
  const ZRLang lang(tag);
  lang.toScript().getScriptName();
  ZRScript::getScriptFromText(format).toString();
  // The argument from the switches runs from -1 to 2, so a negative one is tried as well.
  ZRUtil::formatNumber(number, format, u",", static_cast<int>(switches.take(4)) - 1, lang,
                       EMPTY_NAME);
  const ZRName mode = kModes[switches.take()];
  ZRUtil::convertKansuji(format, mode, tag, tag);
  ZRUtil::convertKansuji(number, mode, NAME_KANJI);
}

}  // namespace

void run(std::string_view input) {
  Switches switches(input);
  // Must follow the switches, which have removed their byte from `input`; the number starts at the
  // next one.
  FieldReader fields(input);
  const auto number = fields.read<int64_t>();
  const UnicodeString text = fromUtf8(fields.take(fields.remaining()));
  // Without a line feed, find() gives npos and the minimum is the whole length: all is format and
  // the tag is empty. "0.0\nja" splits at 3 into "0.0" and "ja".
  const auto split =
      static_cast<int32_t>(std::min<size_t>(toView(text).find(u'\n'), text.length()));
  const UnicodeString format(text, 0, split);

  // The same eight bytes serve as a whole number or as the bit pattern of a double, which also
  // reaches NaN, infinities and fractions.
  formatCell(format, switches.take() ? static_cast<double>(number) : std::bit_cast<double>(number),
             switches);
  formatListNumber(format, number, text.tempSubString(split + 1), switches);
}

}  // namespace DAZodadeNS::fuzz

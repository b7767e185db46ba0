// ZRXlsFormatString: chooses the section for a value, and fits its text into the cell.

#include "dazodade/values/xls_format.h"

#include <cmath>

#include "values/scan.h"
#include "values/spreadsheet/general.h"
#include "values/spreadsheet/sections.h"

namespace DAZodadeNS {
namespace {

using xls::CellText;
using xls::FMT;

constexpr int kDefaultWidth = 100;

enum CellKind : unsigned char { CELL_NUMBER = 1, CELL_TEXT = 3 };

// The cast keeps the low 16 bits, so the result is from 0 to 65535; a width of -1 becomes 65535.
int positionsOf(const ZRValue& width) {
  return static_cast<uint16_t>(width.getIntegerValue());
}

short overflow(int width, UnicodeString& out) {
  out = xls::repeatCharacter(u'#', width);
  return ZRXlsFormatString::RESULT_OVERFLOW;
}

// How the caller wants the fit decided. Everything but `test` is only handed through to it.
struct HostFit {
  ZRXlsFormatString::FitTest test;
  ZRLength size;
  int a, b;
  void* context;
};

// A `test` that returns true means the text does not fit. It takes the place of CellText's own
// check and is asked before finish() is called.
short deliver(CellText& text, const HostFit& fit, UnicodeString& out) {
  if (fit.test ? fit.test(fit.context, text.text(), fit.size, fit.a, fit.b) : text.isTooWide())
    return overflow(text.width(), out);
  out = text.finish();
  return 0;
}

// Zero has no sign, and neither has -0.0, since both comparisons are false for it.
ZRXlsFormatString::Sign signOf(double value) {
  using enum ZRXlsFormatString::Sign;
  return value < 0 ? SIGN_NEGATIVE : value > 0 ? SIGN_POSITIVE : SIGN_NONE;
}

// The section is only read, so that a compiled format can be formatted with again.

short numberSection(const FMT& section, double value, ZRXlsFormatString::Sign valueSign,
                    CellText& text, const HostFit& fit, UnicodeString& out) {
  // fmtnum has turned such values away already, but fmtnumN comes here directly.
  if (!std::isfinite(value)) return overflow(text.width(), out);
  xls::renderNumber(section, value, valueSign, text);
  return deliver(text, fit, out);
}

short dateSection(const FMT& section, double value, xls::DateSettings settings, CellText& text,
                  const HostFit& fit, UnicodeString& out) {
  if (!std::isfinite(value) || !xls::renderDate(section, value, settings, text))
    return overflow(text.width(), out);
  return deliver(text, fit, out);
}

/// A section that is only for negative numbers shows the sign in its own way.
bool writesOwnSign(const FMT& section) {
  // In "0;(0)" the second section gets 5 for -5, so that no minus is added to the parentheses.
  if (section.index == 1) return section.condOp == ZRXlsFormatString::COND_NONE;
  return section.index == 0 && section.condOp == ZRXlsFormatString::COND_LT &&
         section.condValue == 0;
}

}  // namespace

// COND_NONE ends in the default and is false, so fmtsel has to look for it before asking here.
bool ZRXlsFormatString::iscond(double value, unsigned char op, double condValue) {
  switch (op) {
    case COND_GE: return value >= condValue;
    case COND_LE: return value <= condValue;
    case COND_NE: return value != condValue;
    case COND_LT: return value < condValue;
    case COND_GT: return value > condValue;
    case COND_EQ: return value == condValue;
    default: return false;
  }
}

// Gives the index of a section or, when none applies, a negative code that says what to show
// instead. The sections before the first text section are the ones for numbers; any after it are
// not considered.
short ZRXlsFormatString::fmtsel(unsigned char kind, double value, const FMT2* compiled) {
  const FMT* const sections = compiled->sections;
  short numeric = 0;
  while (numeric < compiled->count && sections[numeric].sectionType != SECTION_TEXT) ++numeric;
  if (kind != CELL_NUMBER) return numeric < compiled->count ? numeric : short{RESULT_GENERAL};

  // A section's own condition replaces the rule of its position, which the caller passes as
  // `withoutCondition`.
  const auto takes = [&](int index, bool withoutCondition) {
    const FMT& section = sections[index];
    if (section.condOp == COND_NONE) return withoutCondition;
    return iscond(value, section.condOp, section.condValue);
  };
  switch (numeric) {
    case 0: return RESULT_GENERAL;
    case 1: return takes(0, true) ? 0 : RESULT_NOTHING;
    case 2:
      // With two sections zero goes to the first; with three it falls through to the last.
      if (takes(0, value >= 0)) return 0;
      if (takes(1, true)) return 1;
      // With "0;[<-10]0", -5 is refused by both sections and shown as General, because the first
      // has no condition.
      return sections[0].condOp == COND_NONE ? RESULT_GENERAL : RESULT_NOTHING;
    default:
      if (takes(0, value > 0)) return 0;
      // The third section takes whatever is left, and its own condition is not looked at.
      return takes(1, value < 0) ? 1 : 2;
  }
}

// fill_ is a member that fmtnum passes on to CellText, and it stays false after this call.
UnicodeString ZRXlsFormatString::FormatString(const UnicodeString& format, double value) {
  fill_ = false;
  CELLV cell{CELL_NUMBER, value, {}};
  UnicodeString out;
  fmtnum(&cell, kDefaultWidth, format, out, nullptr);
  return out;
}

// Returns the index of the section used, or a negative code. If the format cannot be compiled it
// returns 0 and leaves `out` and `colour` as they were.
short ZRXlsFormatString::fmtnum(CELLV* cell, const ZRValue& width, const UnicodeString& format,
                                UnicodeString& out, unsigned char* colour, FitTest fitTest,
                                ZRLength size, int a, int b, void* context) const {
  FMT2 compiled;
  if (!fmtget(format, &compiled)) return 0;
  const double value = cell->value;
  // Has to come before fmtsel, whose comparisons mean nothing for NaN.
  if (!std::isfinite(value)) return overflow(positionsOf(width), out);

  const short index = fmtsel(CELL_NUMBER, value, &compiled);
  if (index < 0) {
    out = fromUtf8(index == RESULT_GENERAL ? xls::ConvGeneral(value, positionsOf(width)) : "");
    return index;
  }

  const FMT& section = compiled.sections[index];
  setIfWanted(colour, section.colour);
  CellText text(positionsOf(width), fill_);
  const HostFit fit{fitTest, size, a, b, context};
  // The sign goes along separately because std::abs removes it: for -5 in "0;General" the renderer
  // gets 5 and SIGN_NEGATIVE, and General shows -5.
  const short result =
      section.sectionType == SECTION_DATE
          ? dateSection(section, value, {isDate1904(), GetBookVersion() != kCurrentBookVersion},
                        text, fit, out)
          : numberSection(section, writesOwnSign(section) ? std::abs(value) : value, signOf(value),
                          text, fit, out);
  return result < 0 ? result : index;
}

// For a section chosen beforehand. The sign comes from the section's valueSign, and writesOwnSign
// is not consulted, so a section that shows the sign itself needs the magnitude as `value`.
// Success is 0, not an index.
short ZRXlsFormatString::fmtnumN(FMT* section, double value, const ZRValue& width,
                                 UnicodeString& out, FitTest fitTest, ZRLength size, int a, int b,
                                 void* context) const {
  CellText text(positionsOf(width), fill_);
  return numberSection(*section, value, static_cast<Sign>(section->valueSign), text,
                       {fitTest, size, a, b, context}, out);
}

short ZRXlsFormatString::fmtnumD(FMT* section, double value, const ZRValue& width,
                                 UnicodeString& out, FitTest fitTest, ZRLength size, int a, int b,
                                 void* context) const {
  CellText text(positionsOf(width), fill_);
  const xls::DateSettings settings{isDate1904(), GetBookVersion() != kCurrentBookVersion};
  return dateSection(*section, value, settings, text, {fitTest, size, a, b, context}, out);
}

short ZRXlsFormatString::fmtstr(CELLV* cell, const ZRValue& width, const UnicodeString& format,
                                UnicodeString& out, unsigned char* colour) const {
  FMT2 compiled;
  if (!fmtget(format, &compiled)) return 0;
  const short index = fmtsel(CELL_TEXT, 0, &compiled);
  // Without a text section the first section still gives the colour, while the text is passed on
  // unformatted.
  const FMT& section = compiled.sections[index < 0 ? 0 : index];
  setIfWanted(colour, section.colour);
  if (index < 0) {
    out = cell->text;
    return 0;
  }

  CellText text(positionsOf(width), fill_);
  for (std::u16string_view tokens = toView(section.tokens); !tokens.empty();) {
    switch (const xls::Token token = xls::takeToken(tokens); token.kind) {
      case xls::TOKEN_LITERAL: text.put(token.text); break;
      case xls::TOKEN_FILL: text.putFill(token); break;
      // General stands for the cell's text here just as '@' does; placeholders and date tokens are
      // dropped.
      case xls::TOKEN_TEXT:
      case xls::TOKEN_GENERAL: text.put(toView(cell->text)); break;
      default: break;
    }
  }
  // deliver is not used, so this method does not turn a text that is too wide into '#'.
  out = text.finish();
  return 1;
}

}  // namespace DAZodadeNS

#include "dazodade/values/parser.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

template <class Parse>
void expectLinks(Parse parse,
                 std::initializer_list<std::pair<UnicodeString, UnicodeString>> cases) {
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(test::describe(parse(text)), expected) << text;
}

TEST(Links, PdfOpenParameters) {
  expectLinks(
      [](const UnicodeString& text) { return ZRParser::parsePDFOpenParameters(text, false); },
      {
          {u"d", u"{page: 1; uri: d; view: xyz}"},
          {u"#page=1", u"null"},
          {u"d#PAGE=3&zoom=150,10,1in",
           u"{last-page: 3; left: 10pt; page: 3; top: 72pt; uri: d; view: xyz; zoom: 150}"},
          {u"d#x&=1&page=5-2&zoom=,x", u"{last-page: 5; page: 5; uri: d; view: xyz; zoom: 0}"},
          {u"d#view=FitH,100", u"{page: 1; top: 100pt; uri: d; view: fith}"},
          {u"d#view=FitR,1,2,3,4&viewrect=0,0,1", u"{page: 1; uri: d; view: xyz}"},
          {u"d#viewrect=x,1,2,3",
           u"{height: 3pt; left: 0pt; page: 1; top: 1pt; uri: d; view: viewrect; width: 2pt}"},
          {u"d#nameddest=&nameddest=1.10&page=2", u"{nameddest: 1.10; uri: d}"},
          {u"d#javascript= f(1,2)&page=2", u"{javascript: f(1,2); page: 1; uri: d; view: xyz}"},
          {u"d#color=&color='a b',c&page=2", u"{color: a b; page: 1; uri: d; view: xyz}"},
      });
  expectLinks(
      [](const UnicodeString& text) { return ZRParser::parsePDFOpenParameters(text, true); },
      {
          {u"d", u"null"},
          {u"d#nameddest=x", u"null"},
          {u"d#page=2-5&nameddest='x'", u"{last-page: 5; nameddest: x; page: 2; uri: d}"},
      });
}

TEST(Links, InternalDestination) {
  expectLinks([](const UnicodeString& text) { return ZRParser::parseInternalDestination(text, 7); },
              {
                  {u" ", u"null"},
                  {u"intro", u"{.: intro; nameddest: intro}"},
                  {u"12 #view=fit", u"{.: 12; page: 12; view: fit}"},
                  {u" #zoom=200", u"{page: 7; view: xyz; zoom: 200}"},
                  {u" (a) ", u"{nameddest: (a)}"},
              });
}

TEST(Links, XlinkHref) {
  expectLinks(ZRParser::parseXlinkHref,
              {
                  {u"", u"null"},
                  {u"#sec1", u"{nameddest: sec1}"},
                  {u"a.xml", u"{page: 1; uri: a.xml; view: xyz}"},
                  {u"a#page=2", u"{last-page: 2; page: 2; uri: a; view: xyz}"},
              });
}

TEST(Links, DestinationType) {
  expectLinks(
      ZRParser::parseDestinationType,
      {
          {u"", u"name:xyz-top"},
          {u"150%", u"{.: xyz-top; zoom: 150}"},
          {u"FitH 5", u"name:fith"},
          {u"fitr -1pt 2mm 3pt 4pt", u"{.: fitr; bottom: 2mm; left: -1pt; right: 3pt; top: 4pt}"},
          {u"xyz-left-top 200 1em 20pt", u"{.: xyz-left-top; top: 20pt; zoom: 200}"},
      });
}

TEST(Links, FragmentParameters) {
  expectLinks(ZRParser::parseExcelOpenParameters,
              {
                  {u"b#Sheet=2&chart=0&page=1", u"{chart: 0; sheet: 2}"},
                  {u"b#sheet=-1", u"null"},
                  {u"sheet=1", u"null"},
              });
  expectLinks(
      [](const UnicodeString& text) { return ZRParser::parseUriFragmentParameters(text, true); },
      {
          {u"a.svg", u"text:a.svg"},
          {u"#x", u"null"},
          {u"a.svg#%54op= 1%202&%20=evil", u"{.: a.svg; top: 1 2}"},
      });
}

}  // namespace
}  // namespace DAZodadeNS

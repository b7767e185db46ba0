/*
 * Makes or loads the bytes that the rows work on: a generated XSL-FO book, a generated document of
 * unfamiliar names, and files from the system. The generators seed their random engine with fixed
 * numbers, so each run of the program measures the same text. The lists of inputs are built on the
 * first call and live until the program ends, so rows may keep references to them.
 */
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "bench/bench.h"

namespace bench {
namespace {

constexpr size_t kBookSize = 8 * kMegabyte;

// These go into the markup as they are, so an ampersand has to be escaped here.
constexpr const char* kWords[] = {
    "the",   "formatter", "lays",   "out",    "each",     "page",         "from",
    "a",     "tree",      "of",     "areas,", "naïve",    "café",         "R&amp;D",
    "while", "lines",     "break.", "組版は", "ページを", "領域の木から", "作ります。",
};

constexpr const char* kProperties[] = {
    R"( font-family="Liberation Serif, IPAMincho")",
    R"( font-size="10.5pt")",
    R"( line-height="1.4")",
    R"( space-before="6pt")",
    R"( text-align="justify")",
    R"( color="#202020")",
    R"( start-indent="12mm")",
    R"( keep-with-next.within-page="always")",
    R"( xml:lang="ja")",
};

// Takes the engine's raw output modulo the count: the standard fixes what mt19937 yields but not
// what its distributions make of it, so the text is the same with any standard library.
std::string words(std::mt19937& random, size_t count) {
  std::string text;
  while (count-- > 0) text.append(kWords[random() % std::size(kWords)]).append(" ");
  return text;
}

std::string properties(std::mt19937& random, unsigned oneIn) {
  std::string text;
  // Each property is drawn by itself, so with `oneIn` 2 about half of the nine appear, and none
  // twice, which XML would reject.
  for (const char* property : kProperties)
    if (random() % oneIn == 0) text += property;
  return text;
}

std::string book() {
  std::string text = kBookStart;
  // The size is checked before a chapter is added, so the book ends up to one chapter above
  // kBookSize.
  for (unsigned number = 0; text.size() < kBookSize; ++number) text += bookChapter(number);
  return text + kBookEnd;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

const std::string kBookStart = R"(<?xml version="1.0" encoding="UTF-8"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format">
)";
const std::string kBookEnd = "</fo:root>\n";

std::string bookChapter(unsigned number) {
  constexpr int kParagraphs = 50;
  std::mt19937 random(number);
  std::string text =
      R"(<fo:page-sequence master-reference="body"><fo:flow flow-name="xsl-region-body">)";
  for (int i = 0; i < kParagraphs; ++i) {
    // Ids stay unique across chapters: chapter 2 has p100 to p149.
    text += "\n  <fo:block id=\"p" + std::to_string(number * kParagraphs + i) + '"';
    text += properties(random, 2) + ">";
    text += words(random, random() % 30);
    text += "<fo:inline" + properties(random, 4) + ">";
    text += words(random, 2) + "</fo:inline>";
    text += words(random, random() % 15) + "</fo:block>";
  }
  return text + "\n</fo:flow></fo:page-sequence>\n";
}

std::string foreignDocument(size_t size) {
  constexpr unsigned kNames = 200;
  std::mt19937 random(1);
  std::string text = R"(<x-catalogue xmlns="urn:example:catalogue">)";
  while (text.size() < size) {
    // At most 200 different element names, so they recur throughout the document.
    const std::string name = "x-item" + std::to_string(random() % kNames);
    text.append("\n<").append(name).append(" x-key").append(std::to_string(random() % kNames));
    text.append("='value'>").append(words(random, 4)).append("</").append(name).append(">");
  }
  return text + "</x-catalogue>";
}

const std::vector<Input>& xmlInputs() {
  static const std::vector<Input> inputs = {
      {"XSL-FO book", book()},
      {"MIME database", readFile("/usr/share/mime/packages/freedesktop.org.xml")},
      // Dense with attributes, its texts short.
      {"CLDR locale data, cs.xml", readFile(kLocaleData + std::string("/cs.xml"))},
  };
  return inputs;
}

const std::vector<Input>& htmlInputs() {
  static const std::vector<Input> inputs = {
      {"large page", readFile(kPythonManual + std::string("/library/os.html"))},
      {"small page", readFile(kPythonManual + std::string("/about.html"))},
  };
  return inputs;
}

}  // namespace bench

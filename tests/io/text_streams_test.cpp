/*
 * Checks the streams that turn encoded bytes into UTF-16 and back, with iconv as an independent
 * reference for the bytes. The helper expectDecoded feeds a decoder from a source that gives one
 * byte at a time and reads the result in several ways, while encode collects what a ZRQelOStream
 * writes. Decoded text is compared as the raw bytes of its UTF-16 units. The later tests cover
 * detection of the encoding and the options, raw output and limit of the writer.
 */
#include <sstream>

#include <iconv.h>

#include "dazodade/io/icu_stream.h"
#include "dazodade/io/qel_stream.h"

#include "tests/io/stream_checks.h"

namespace DAZodadeNS {
namespace {

using namespace std::literals;
using namespace test;

const UnicodeString kJapanese =
    u"これは日本語の文章です。文字コードを正しく判定できるかどうかを調べます。\n"
    u"「東京駅」から『新大阪』まで、のぞみ号（全席指定）で約２時間３０分かかります。"
    u"ホテル・レストランの予約は、メール（info@example.jp）でも受け付けております。\n";
const UnicodeString kSimplified =
    u"这是一个用来检查编码的中文句子，我们希望它在转换以后不会有任何变化。\n"
    u"《红楼梦》是中国古典小说的巅峰之作；书中人物约有四百多个，“宝玉”和“黛玉”最为人熟知！\n";
const UnicodeString kTraditional =
    u"這是一個用來檢查編碼的中文句子，我們希望它在轉換以後不會有任何變化。\n"
    u"「臺灣」的高鐵從臺北到高雄只要九十分鐘左右；票價約為新臺幣一千四百九十元。\n";
const UnicodeString kKorean =
    u"이것은 인코딩을 확인하기 위한 한국어 문장입니다. 변환한 다음에도 그대로 있어야 합니다.\n"
    u"「서울」에서 부산까지 KTX로 약 2시간 30분이 걸립니다. 표는 역이나 누리집에서 살 수 있어요!\n"
    u"어제는 소설 《똠방각하》를 다 읽었고, 값은 12€였습니다.\n";
const UnicodeString kAstral = u"a😀é語 ";

std::string byIconv(const UnicodeString& text, const char* encoding) {
  std::string input = utf8(text), output(4 * input.size(), '\0');
  char *from = input.data(), *to = output.data();
  size_t left = input.size(), room = output.size();
  iconv_t converter = iconv_open(encoding, "UTF-8");
  // A result of 0 means that no character was converted in an irreversible way, so the reference
  // bytes stand for the whole text.
  EXPECT_EQ(iconv(converter, &from, &left, &to, &room), 0u) << encoding;
  // A call without input writes the sequence that returns to the initial state. ISO-2022-JP needs
  // it when the text ends in a two-byte character.
  iconv(converter, nullptr, nullptr, &to, &room);
  iconv_close(converter);
  return output.substr(0, output.size() - room);
}

template <class... Options>
std::string encode(const UnicodeString& text, const char* encoding, Options... options) {
  std::ostringstream target;
  // The writer is a temporary and is gone at the end of this statement, so anything that its
  // destructor still writes is in the target before it is read.
  EXPECT_TRUE(ZRQelOStream(&target, encoding, options...).writeString(text).good());
  return target.str();
}

template <class Stream>
void expectDecoded(const std::string& bytes, const char* encoding, const UnicodeString& expected,
                   Ending ending = GOOD) {
  // The ending is used for the source and for the decoder alike: if the source breaks after its
  // last byte, the text up to there must still arrive and the decoder must then be bad.
  expectContentOver(bytes, ending, unitBytes(expected), ending,
                    [&](std::istream& source) { return new Stream(&source, encoding); });
}

TEST(TextStreams, AgreeWithIconvAcrossManyBlocks) {
  const std::tuple<const char*, const char*, UnicodeString> cases[] = {
      {"Shift_JIS", "CP932", kJapanese},
      {"EUC-JP", "EUC-JP", kJapanese},
      {"ISO-2022-JP", "ISO-2022-JP", kJapanese},
      {"ChineseGBK", "GBK", kSimplified},
      {"ChineseBIG5", "BIG5", kTraditional},
      {"KoreanKSC", "CP949", kKorean},
      {"UTF-8", "UTF-8", kAstral},
      {"UTF-16", "UTF-16LE", kAstral},
      {"UTF-32BE", "UTF-32BE", kAstral},
  };
  for (const auto& [name, standardName, sentence] : cases) {
    SCOPED_TRACE(name);
    // Whole sentences are repeated up to at most 16,000 units. The six units of kAstral fit 2,666
    // times, which makes 15,996, and the "x" in front moves them all by one character.
    const UnicodeString text = u"x" + repeated(sentence, 16'000 / sentence.length());
    const std::string bytes = byIconv(text, standardName);
    EXPECT_TRUE(encode(text, name) == bytes);
    // ICU gets another name for this code page than iconv does. The sv suffix makes this a
    // comparison of text and not of pointers.
    expectDecoded<ZRICUIStream>(bytes, standardName == "CP949"sv ? "windows-949" : standardName,
                                text);
    expectDecoded<ZRQelIStream>(bytes, name, text);
    // Without a name the encoding has to be found from the bytes, here from a source that breaks
    // at its end.
    expectDecoded<ZRQelIStream>(bytes, nullptr, text, BAD);
  }
}

TEST(TextStreams, TheWaveDashAndItsKinSurvive) {
  // Conversion tables are known to disagree on these characters, some of them using full-width
  // forms instead. iconv is therefore asked here for SHIFT_JIS and not for CP932 as above.
  const UnicodeString text = u"〜‖−¢£¬";
  for (const char* name : {"EUC-JP", "ISO-2022-JP", "SHIFT_JIS"})
    EXPECT_EQ(encode(text, name), byIconv(text, name)) << name;
  for (const char* name : {"EUC-JP", "ISO-2022-JP"})
    expectDecoded<ZRQelIStream>(byIconv(text, name), name, text);
  // The full-width tilde of JIS X 0212 stays what it is, wherever a block of input ends.
  for (const int before : {0, 4094, 4095}) {
    // The tilde takes three bytes. After 4,094 letters a block of 4,096 bytes would end behind its
    // second byte, and after 4,095 letters behind its first.
    expectDecoded<ZRQelIStream>(std::string(before, 'a') + "\x8F\xA2\xB7\xA1\xC1", "EUC-JP",
                                UnicodeString(before, u'a', before) + u"～〜");
  }
}

TEST(TextStreams, LoseNothingInABlockThatShrinksOrGrows) {
  // These 9,000 shift bytes produce no text, so a decoder that took an empty result for the end of
  // input would lose the "a".
  const std::string shifts = repeated("\x0F"s, 9000) + "a";
  expectDecoded<ZRICUIStream>(shifts, "ISO-2022-KR", u"a");
  expectDecoded<ZRQelIStream>(shifts, "ISO-2022-KR", u"a");

  // In SCSU one byte can stand for a surrogate pair.
  const std::string dense = "\x0B\x01\xEC" + std::string(9000, '\x80');
  expectDecoded<ZRICUIStream>(dense, "SCSU", repeated(UnicodeString(u"😀"), 9000));
  expectDecoded<ZRQelIStream>(dense, "SCSU", repeated(UnicodeString(u"😀"), 9000));
}

TEST(TextStreams, DecodeMarksAndFaults) {
  expectDecoded<ZRICUIStream>("\xFF\xFE", "UTF-16", u"");
  // A character cut off by the regular end of the input becomes U+FFFD. If the source breaks
  // instead, as in the next check, it is left out and the stream is bad.
  expectDecoded<ZRICUIStream>(std::string(4095, 'a') + "\xE3", "UTF-8",
                              UnicodeString(4095, u'a', 4095) + u"\uFFFD");
  expectDecoded<ZRICUIStream>("a\xE3", "UTF-8", u"a", BAD);
  // Only the first mark is removed, and a later one is text. The s suffix is needed because a
  // plain literal would end at its first zero byte.
  expectDecoded<ZRQelIStream>("\xFE\xFF\0a\xFE\xFF"s, "UTF-16", u"a\uFEFF");
  // These bytes also begin like UTF-16 with a mark, but the two zeros after it make it the mark of
  // UTF-32.
  expectDecoded<ZRQelIStream>("\xFF\xFE\0\0a\0\0\0"s, nullptr, u"a");
  // An invalid byte gives U+FFFD, while a lone lead byte at the end gives nothing in this stream.
  expectDecoded<ZRQelIStream>("a\xFFz\x82", "Shift_JIS", u"a\uFFFDz");
}

TEST(TextStreams, AnUnknownEncodingLeavesTheSourceAlone) {
  std::stringstream source("abc");
  for (const char* name : {"no such thing", ""}) {
    EXPECT_FALSE(ZRQelIStream(&source, name).is_open());
    EXPECT_FALSE(ZRICUIStream(&source, name).is_open());
    EXPECT_TRUE(ZRQelOStream(&source, name).writeString(u"x").bad());
  }
  // The whole text is still there, so no reader took a byte and the writer added none.
  EXPECT_EQ(readAll(source), "abc");
}

TEST(QelDetection, NamesTheEncodingAndRewinds) {
  const std::tuple<std::string, UnicodeString, bool> cases[] = {
      {"<a>plain</a>", u"UTF-8", false},
      {"\xEF\xBB\xBFx", u"UTF-8", true},
      {std::string(200, ' ') + byIconv(kJapanese, "CP932"), u"Shift_JIS", false},
      {"", u"", false},
      {std::string(300, '\0') + randomBytes(300), u"", false},
  };
  const TempDir directory;
  for (const auto& [bytes, expected, expectedMark] : cases) {
    std::istringstream stream(bytes);
    UnicodeString name;
    bool mark = false;
    EXPECT_EQ(ZRQelIStream::detectEncoding(&stream, name, mark), !expected.isEmpty());
    EXPECT_EQ(name, expected);
    EXPECT_EQ(mark, expectedMark);
    // This must hold for the empty input too, where reading hits the end at once: tellg would give
    // -1 if the failure were not cleared.
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(ZRQelIStream::detectEncoding(directory.write("x", bytes).c_str(), name, mark),
              !expected.isEmpty());
  }
}

TEST(QelWriter, AppliesItsOptions) {
  using Buf = ZRQelOStreamBuf;
  // A lone CR, a lone LF and a CR LF pair each count as one line end, so the pair does not turn
  // into two.
  EXPECT_EQ(encode(u"a\rb\nc\r\n", "UTF-8", true, Buf::LF_TO_CRLF),
            "\xEF\xBB\xBF"
            "a\r\nb\r\nc\r\n");
  EXPECT_EQ(encode(u"\r\n\n", "latin1", true, Buf::LF_TO_CR), "\r\r");
  // Shift_JIS has neither character. The Thai letter becomes "?", while the Korean syllable
  // becomes a two-byte substitute, as it does for EUC-KR in the next check.
  EXPECT_EQ(encode(u"ก한", "Shift_JIS"), "?\x81\xAC");
  EXPECT_EQ(encode(u"12€®똠", "EUC-KR"), byIconv(u"12€®〓", "EUC-KR"));
  EXPECT_EQ(encode(u"Ａ😀", "windows-1252"), "??");
  // The last argument lets a full-width letter fall back to its plain form, where the check above
  // gets "?".
  EXPECT_EQ(encode(u"Ａ", "windows-1252", false, Buf::LF_UNCHANGED, true), "A");
  // Four units go in and three come out behind the mark: the zero at the start is kept and the one
  // at the end is dropped.
  EXPECT_EQ(encode(UnicodeString(u"\0\nb\0", 4), "UTF-16", true), "\xFF\xFE\0\0\n\0b\0"s);
}

TEST(QelWriter, TakesItsTextOneByteAtATime) {
  const UnicodeString text = kAstral + kJapanese;
  for (const char* name : {"UTF-8", "EUC-JP"}) {
    std::ostringstream target;
    {
      ZRQelOStream stream(&target, name);
      // Each unit arrives in two halves and the emoji in four pieces, with a flush between them,
      // so the writer must hold back what is incomplete and not write or drop it.
      for (const char byte : unitBytes(text)) stream.put(byte).flush();
    }
    EXPECT_TRUE(target.str() == encode(text, name)) << name;
  }
}

TEST(QelWriter, RawBytesComeInOrderAndUnshifted) {
  std::ostringstream target;
  TrickleStream source("!", 1, TrickleStream::BREAKS);
  ZRQelOStream stream(&target, "ISO-2022-JP");
  EXPECT_TRUE(stream.writeString(u"あ").writeRawBuffer("raw", 3).writeString(u"x").good());
  EXPECT_TRUE(stream.writeRawStream(source).bad());
  // The writer returns to ASCII before the raw bytes, which would otherwise be read as two-byte
  // characters. The "!" that came before the source broke is written as well.
  EXPECT_EQ(target.str(), "\x1B$B$\"\x1B(Brawx!");
  EXPECT_EQ(stream.getOutputLength(), target.str().size());
}

TEST(QelWriter, StopsAtTheLimitBetweenCharacters) {
  // The limit counts bytes and never splits a character. With a limit of 6, "a" and "あ" take 4 and
  // the next would make 7. With 8,000, 2,666 characters take 7,998 and one more would make 8,001.
  // Reaching the limit exactly is not yet over it.
  const std::tuple<UnicodeString, size_t, std::string, bool> cases[] = {
      {u"abcde", 5, "abcde", false},
      {u"abcdefgh", 5, "abcde", true},
      {u"aあいう", 6, "aあ", true},
      {repeated(UnicodeString(u"あ"), 3000), 8000, repeated("あ"s, 2666), true},
  };
  for (const auto& [text, limit, expected, isOver] : cases) {
    std::ostringstream target;
    ZRQelOStream stream(&target, "UTF-8");
    stream.setLimit(limit);
    EXPECT_EQ(stream.writeString(text).isLimitOver(), isOver);
    const size_t length = stream.getOutputLength();
    // Bytes beyond the limit still count in the length, though the target gets none of them.
    EXPECT_EQ(stream.writeRawBuffer("12345", 5).getOutputLength(), length + 5);
    EXPECT_EQ(target.str(), expected);
  }
}

}  // namespace
}  // namespace DAZodadeNS

#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf16.h>

#include "xml/parser/decoder.h"
#include "xml/parser/error_reporter.h"
#include "xml/parser/expansion_guard.h"
#include "xml/parser/window.h"

namespace DAZodadeNS::markup {

/// What reading gives in place of a character when the input has ended.
constexpr int kEnd = -1;

/// The characters that the scanner reads: those of the document, of the entities that it refers to,
/// and of a literal that is read a second time. An entity that ends gives way to what surrounds it
/// unnoticed.
///
/// A view of the characters is valid until more are read or pushed back.
class InputStack {
public:
  InputStack(const Settings& settings, ErrorReporter& errors)
      : settings_(settings), errors_(errors) {}

  /// Each forgets the previous input. They throw if the stream is missing or broken, not if it is
  /// empty.
  void open(std::istream& stream, const UnicodeString& baseUri);
  /// A redirected download gives `uri` the address that was read. Returns what the source said of
  /// the content.
  ZRUri::ContentInfo open(ZRUri& uri, const UnicodeString& baseUri);
  void requireContent() const;
  /// Detects the encoding and begins to count lines. Only the first call does anything.
  void start();
  /// Returns to the document. This must come before the entities are destroyed.
  void leaveEntities();
  /// Lets go of the streams; the position and the names stay.
  void close();
  /// Seeks to the first byte, and is then as just after open() with the encoding of now.
  void rewind();

  /// Holds from the first character that has not been looked at. An input that has begun as UTF-16
  /// or UTF-32 stays so. Returns false if `name` contradicts a byte-order mark.
  bool selectEncoding(const UnicodeString& name);
  /// The same for a label that an HTML page gives, read as browsers read it.
  bool selectHtmlEncoding(const UnicodeString& label);
  /// Whether `name` would have an input that is read byte by byte read as UTF-16 or UTF-32. An
  /// input that says so of itself is wrong: it could not have been read so far.
  bool wouldTurnWide(const UnicodeString& name) const;
  /// Whether the input is read in a built-in 8-bit encoding that no byte-order mark has settled.
  bool isEncodingAGuess() const;
  bool hasByteOrderMark() const { return source_.decoder && source_.decoder->hasByteOrderMark(); }
  void setXml11(bool isXml11);

  const UnicodeString& encodingName() const { return source_.encodingName; }
  const UnicodeString& systemId() const { return source_.systemId; }
  const UnicodeString& baseUri() const { return source_.baseUri; }
  Position position() const { return window_.position(); }

  /// The next character, or kEnd.
  int peek() {
    const char16_t* unit = window_.cursor();
    if (*unit >= kFirstSurrogate) return peekSlowly();
    window_.markSeen(unit + 1);
    return *unit;
  }
  /// Passes the character that peek() has just given.
  void pass(int c) { window_.moveTo(window_.cursor() + U16_LENGTH(c)); }
  int get() {
    const int c = peek();
    if (c != kEnd) pass(c);
    return c;
  }
  /// Passes the next character if it is `expected`.
  bool accept(char16_t expected) {
    if (peek() != expected) return false;
    pass(expected);
    return true;
  }
  /// Takes some characters, perhaps none, that are not among the ASCII `stops`.
  template <class... Stops>
  std::u16string_view takeRun(Stops... stops) {
    return take(findFirstOf(ahead(), stops...) - ahead());
  }
  /// `text` is read next, and does not count for the position.
  void unread(std::u16string_view text) { window_.unread(text); }

  /// The units that are at hand. A sentinel follows them, and may occur among them.
  const char16_t* ahead() const { return window_.cursor(); }
  std::u16string_view take(size_t units) {
    const char16_t* start = ahead();
    window_.moveTo(start + units);
    return {start, units};
  }

  /// Whether a reference to `entity` may be expanded. If not, that has been reported.
  bool admit(Entity& entity);
  /// The entity's text is read next.
  void enterText(Entity& entity);
  /// The entity's resource is read next. False if it is no file and does not open.
  bool enterResource(Entity& entity);
  ExpansionGuard& guard() { return guard_; }
  /// How many entities the character that has just been read belongs to.
  size_t openEntities() {
    guard_.advance(place());
    return guard_.openCount();
  }
  /// Whether the input is an entity's resource, not the document.
  bool isInResource() const { return !outer_.empty(); }

  /// Between these calls the input is `text` alone, which is taken to begin at `start`.
  void enterLiteral(std::u16string_view text, Position start);
  void leaveLiteral();

  /// While one lives, the end of the current entity is the end of the input.
  class Confinement {
  public:
    explicit Confinement(InputStack& input) : input_(input) { input_.isConfined_ = true; }
    Confinement(const Confinement&) = delete;
    Confinement& operator=(const Confinement&) = delete;
    ~Confinement() { input_.isConfined_ = false; }

  private:
    InputStack& input_;
  };

private:
  static constexpr char16_t kFirstSurrogate = 0xD800;

  struct Source {
    std::unique_ptr<std::istream> ownedStream{};
    std::istream* stream = nullptr;
    /// Null when there is nothing to read.
    std::unique_ptr<Decoder> decoder{};
    UnicodeString systemId{};
    UnicodeString baseUri{};
    UnicodeString encodingName{};
    /// That of the decoder when it was closed.
    Encoding lastEncoding = Encoding::UNKNOWN;
    bool hasStarted = false;
    bool isRepeated = false;
  };

  struct Suspended {
    Source source;
    Window window;
  };

  void reset();
  static void connect(Source& source);
  ExpansionGuard::Place place() const { return {outer_.size() + isInLiteral_, window_.offset()}; }
  int peekSlowly();
  bool refill();
  bool decodeBlock();
  void account(int64_t characters);
  void discardReadAhead();
  void leaveResource();
  bool checkConverter(const UnicodeString& name);
  /// `builtin` is the encoding that `name` stands for, or null to look it up.
  bool selectEncoding(const UnicodeString& name, std::optional<Encoding> builtin);

  Window window_;
  Source source_;
  std::vector<Suspended> outer_;
  // The literal's window while no literal is read, and the source's while one is.
  Window spareWindow_;
  bool isInLiteral_ = false;
  bool isConfined_ = false;
  bool isXml11_ = false;
  // The characters of the current source that detection has used up, until they are decoded.
  size_t examined_ = 0;
  ExpansionGuard guard_;

  const Settings& settings_;
  ErrorReporter& errors_;
};

/// Appends a character; for kEnd, as messages show it, U+FFFF.
inline void appendCharacter(std::u16string& text, int c) {
  if (c <= kSentinel) return text.push_back(static_cast<char16_t>(c));
  text.push_back(U16_LEAD(c));
  text.push_back(U16_TRAIL(c));
}

inline std::u16string characterText(int c) {
  std::u16string text;
  appendCharacter(text, c);
  return text;
}

}  // namespace DAZodadeNS::markup

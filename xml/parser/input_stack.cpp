/*
 * Feeds the parser characters from a stack of inputs: the document, the external entities opened
 * inside it, and a literal that is read again. open() connects a stream, start() detects its
 * encoding, and peekSlowly() then has the window refilled block by block from the decoder. When an
 * external entity ends, refill() goes back to the input around it, whereas an internal entity's
 * text is put back into the current window. What is decoded is booked with the guard, which limits
 * expansion.
 */
#include "xml/parser/input_stack.h"

#include <algorithm>
#include <utility>

#include "dazodade/values/util.h"

#include "foundation/text.h"

namespace DAZodadeNS::markup {
namespace {

constexpr Position kBeforeFirstCharacter = {1, 0};

}  // namespace

// The new guard has a budget of its own, so shareBudgetOf() has to come after open(), which
// resets.
void InputStack::reset() {
  close();
  source_ = {};
  window_.setPosition({});
  guard_ = {};
  isXml11_ = false;
  examined_ = 0;
}

void InputStack::open(std::istream& stream, const UnicodeString& baseUri) {
  reset();
  source_.stream = &stream;
  source_.baseUri = baseUri;
  connect(source_);
}

ZRUri::ContentInfo InputStack::open(ZRUri& uri, const UnicodeString& baseUri) {
  reset();
  OpenedResource opened = settings_.open(uri);
  if (!opened.stream) throwCommonError(ERR_CANNOT_OPEN_FILE, FN_PARSER_SET_INPUT, uri);
  // The address that was really opened replaces the caller's, and the base URI is taken from it
  // unless one is given.
  uri = std::move(opened.address);
  source_.ownedStream = std::move(opened.stream);
  source_.systemId = uri.toString();
  source_.stream = source_.ownedStream.get();
  source_.baseUri = baseUri.isEmpty() ? uri.getBaseString() : baseUri;
  connect(source_);
  return std::move(opened.info);
}

void InputStack::connect(Source& source) {
  if (!source.stream)
    throwCommonError(ERR_INVALID_OPERATION, FN_PARSER_CHECK_STREAM, source.systemId);
  std::istream& stream = *source.stream;
  // Peeking brings out a read failure now. An empty stream merely reaches its end, which is no
  // error here; requireContent() checks for that.
  if (stream.good()) stream.peek();
  if (stream.bad() || (stream.fail() && !stream.eof()))
    throwCommonError(ERR_INPUT_STREAM, FN_PARSER_CHECK_STREAM, source.systemId);
  source.decoder = std::make_unique<Decoder>(stream);
}

void InputStack::requireContent() const {
  if (source_.stream->eof())
    throwCommonError(ERR_UNEXPECTED_END_OF_INPUT, FN_PARSER_CHECK_STREAM, source_.systemId);
}

void InputStack::start() {
  if (!source_.decoder || std::exchange(source_.hasStarted, true)) return;
  window_.setPosition(kBeforeFirstCharacter);
  source_.decoder->setXml11(isXml11_);
  const Signature signature = source_.decoder->detect();
  if (!signature.name.isEmpty()) source_.encodingName = signature.name.toString();
  examined_ = signature.examined;
  if (signature.isBroken()) errors_.report(ERR_XML_INVALID_CHARACTER);
}

void InputStack::leaveEntities() {
  // The literal goes first, because its window stands in the place of the one that leaveResource()
  // replaces.
  leaveLiteral();
  while (!outer_.empty()) leaveResource();
  guard_.leave(0);
}

void InputStack::close() {
  leaveEntities();
  window_.clear();
  // Kept for rewind(), which starts the next pass in the encoding that this one ended with.
  if (source_.decoder && !source_.decoder->usesConverter())
    source_.lastEncoding = source_.decoder->encoding();
  source_.decoder.reset();
  if (source_.ownedStream) source_.stream = nullptr;
  source_.ownedStream.reset();
}

void InputStack::rewind() {
  // First back to the document, so that source_ is no longer that of an entity. Then its stream is
  // moved out, or close() would destroy it and clear the pointer that is used below.
  leaveEntities();
  auto ownedStream = std::move(source_.ownedStream);
  close();
  const Source old = std::move(source_);
  reset();
  source_ = {.ownedStream = std::move(ownedStream), .stream = old.stream, .baseUri = old.baseUri};
  if (source_.stream) {
    // seekg() does nothing while the stream's fail flag is set.
    source_.stream->clear();
    source_.stream->seekg(0);
  }
  connect(source_);
  requireContent();
  source_.decoder->setEncoding(old.lastEncoding);
  // A page's label that has been read as windows-1252 is read so again.
  const bool wasWindows1252 = old.lastEncoding == Encoding::WINDOWS_1252;
  selectEncoding(old.encodingName, wasWindows1252 ? std::optional(old.lastEncoding) : std::nullopt);
}

bool InputStack::selectEncoding(const UnicodeString& name) {
  return selectEncoding(name, std::nullopt);
}

bool InputStack::selectHtmlEncoding(const UnicodeString& label) {
  const bool isWindows1252 = namesWindows1252(toView(label));
  return selectEncoding(label,
                        isWindows1252 ? std::optional(Encoding::WINDOWS_1252) : std::nullopt);
}

bool InputStack::selectEncoding(const UnicodeString& name, std::optional<Encoding> builtin) {
  Decoder* decoder = source_.decoder.get();
  const UnicodeString previousName =
      std::exchange(source_.encodingName, ZRUtil::getCanonicalEncoding(name));
  if (name.isEmpty() || !decoder || decoder->usesConverter()) return true;

  if (!builtin) builtin = findEncoding(source_.encodingName, decoder->encoding());
  if (builtin ? builtin == decoder->encoding() : !checkConverter(name)) return true;

  // Once reading has begun in a wide encoding, it stays, and the name goes back to what it was.
  if (source_.hasStarted && isWide(decoder->encoding())) {
    source_.encodingName = previousName;
  } else {
    // What was decoded but not yet seen goes back, to be decoded again in the new encoding.
    discardReadAhead();
    if (builtin)
      decoder->setEncoding(*builtin);
    else
      decoder->setConverter(source_.encodingName);
  }
  // False only if a built-in encoding other than the current one was named although the input has
  // a byte-order mark.
  return !builtin || !decoder->hasByteOrderMark();
}

bool InputStack::wouldTurnWide(const UnicodeString& name) const {
  const Decoder* decoder = source_.decoder.get();
  if (!decoder || decoder->usesConverter()) return false;
  const Encoding current = decoder->encoding();
  // Relies on the order of the enumeration: the wide encodings stand from UTF_16 up to just before
  // US_ASCII.
  const bool isByteOriented = current < Encoding::UTF_16 || current >= Encoding::US_ASCII;
  return isByteOriented && namesWideEncoding(ZRUtil::getCanonicalEncoding(name));
}

bool InputStack::checkConverter(const UnicodeString& name) {
  if (settings_.features[ZRXmlParser::BUILTIN_ENCODINGS_ONLY])
    errors_.report(ERR_XML_UNKNOWN_ENCODING, toView(name));
  if (Decoder::canConvert(source_.encodingName)) return true;
  if (!settings_.features[ZRXmlParser::ALLOW_UNKNOWN_ENCODING])
    errors_.report(ERR_XML_UNKNOWN_ENCODING, toView(name));
  return false;
}

bool InputStack::isEncodingAGuess() const {
  const Decoder* decoder = source_.decoder.get();
  if (!decoder || decoder->usesConverter() || decoder->hasByteOrderMark()) return false;
  return decoder->encoding() < Encoding::UTF_16 || decoder->encoding() >= Encoding::US_ASCII;
}

void InputStack::setXml11(bool isXml11) {
  if (std::exchange(isXml11_, isXml11) == isXml11 || !source_.decoder) return;
  discardReadAhead();
  source_.decoder->setXml11(isXml11);
}

void InputStack::discardReadAhead() {
  if (isInLiteral_) return;
  const size_t units = window_.dropUnseen();
  source_.decoder->giveBack(units);
  // These characters are booked again when they are decoded again, so they are taken off here.
  account(-static_cast<int64_t>(units));
}

int InputStack::peekSlowly() {
  while (window_.isEnd(ahead()))
    if (!refill()) return kEnd;
  const char16_t* unit = ahead();
  // The units D83D DE00 come back as 1F600, both marked as seen; a lone surrogate comes back as it
  // is.
  const bool isPair = U16_IS_LEAD(unit[0]) && U16_IS_TRAIL(unit[1]);
  window_.markSeen(unit + 1 + isPair);
  return isPair ? U16_GET_SUPPLEMENTARY(unit[0], unit[1]) : unit[0];
}

bool InputStack::refill() {
  if (window_.admitNoncharacter()) {
    // One in a literal was reported when the literal was first read.
    if (!isInLiteral_) errors_.report(ERR_XML_INVALID_CHARACTER);
    return true;
  }
  if (isInLiteral_) return false;
  if (decodeBlock()) return true;
  if (isConfined_ || outer_.empty()) return false;
  // The window returned to may be at its end as well, hence the loop in peekSlowly().
  leaveResource();
  return true;
}

bool InputStack::decodeBlock() {
  if (!source_.decoder) return false;
  const size_t units = source_.decoder->read(window_.beginBlock(Decoder::kBlockSize));
  window_.endBlock(units);
  examined_ -= window_.exemptFromPosition(examined_);
  account(static_cast<int64_t>(units));
  // Characters decoded before a failure are delivered first; the error is thrown when a read
  // yields none.
  if (units == 0 && source_.decoder->isBroken())
    throwCommonError(ERR_INPUT_STREAM, FN_PARSER_CHECK_STREAM, source_.systemId);
  return units > 0;
}

void InputStack::account(int64_t characters) {
  if (source_.isRepeated)
    guard_.addExpansion(characters);
  else
    guard_.addInput(characters);
}

bool InputStack::admit(Entity& entity) {
  // Closes the entities already passed, or a second reference to one of them would look recursive.
  guard_.advance(place());
  if (!entity.isOpen && guard_.admit(entity)) return true;
  errors_.report(entity.isOpen ? ERR_XML_RECURSIVE_ENTITY : ERR_XML_EXPANSION_LIMIT);
  return false;
}

void InputStack::enterText(Entity& entity) {
  // This comes before unread(), while the reader stands where the entity's text is going to end.
  guard_.open(entity, place());
  unread(entity.text);
}

bool InputStack::enterResource(Entity& entity) {
  ZRUri uri(ZRUri(entity.base), toUnicodeString(entity.text));
  // The entity is known by the address it names, even if a download was redirected.
  Source source = {.ownedStream = settings_.open(uri).stream};
  if (!source.ownedStream) {
    if (uri.isFile()) throwCommonError(ERR_CANNOT_OPEN_FILE, FN_PARSER_PUSH_STREAM, uri);
    return false;
  }
  source.stream = source.ownedStream.get();
  source.systemId = uri.getLocalPath();
  source.baseUri = uri.getBaseString();
  // What a "data:" URI holds has been read before, as part of its declaration.
  source.isRepeated = uri.isDataScheme() || !guard_.isNewResource(uri);
  connect(source);

  outer_.push_back({std::exchange(source_, std::move(source)), std::exchange(window_, {})});
  // The level counts the input just pushed, so the first resource is at level 1. advance() cannot
  // get beyond this end; leave() closes the entity.
  guard_.open(entity, {outer_.size(), ExpansionGuard::Place::kEndOfInput});
  start();
  return true;
}

void InputStack::leaveResource() {
  guard_.leave(outer_.size());
  // The decoder was made on the stream that the next assignment releases, so it goes first.
  source_.decoder.reset();
  source_ = std::move(outer_.back().source);
  window_ = std::move(outer_.back().window);
  outer_.pop_back();
  examined_ = 0;
}

void InputStack::enterLiteral(std::u16string_view text, Position start) {
  leaveLiteral();
  guard_.advance(place());
  // The interrupted window waits in spareWindow_, which has room for one; that is why an earlier
  // literal is left first.
  std::swap(window_, spareWindow_);
  isInLiteral_ = true;
  std::copy(text.begin(), text.end(), window_.beginBlock(text.size()));
  window_.endBlock(text.size());
  window_.setPosition(start);
}

void InputStack::leaveLiteral() {
  if (!isInLiteral_) return;
  guard_.leave(place().level);
  std::swap(window_, spareWindow_);
  isInLiteral_ = false;
}

}  // namespace DAZodadeNS::markup

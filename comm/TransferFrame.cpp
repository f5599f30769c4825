/*
 * Builds, sends, receives and decodes the framed records of a terminal transfer. A caller begins a
 * record, appends fields to its body and ends it; ending it puts header and checksum around the
 * body, writes the frame to the channel and repeats it until an answer is good or the retries run
 * out. Incoming bytes land in a separate receive record, which is checked as a whole before the
 * readers walk its body with one shared cursor. Waits in the exchange run through a message pump,
 * so an abort is noticed between steps. RecordListWriter sits on top and spreads long lists over
 * several records.
 */
#include "comm/TransferFrame.h"

#include <algorithm>
#include <cstring>

#include "comm/CTCPTransfer.h"
#include "comm/SIO.h"
#include "model/core/CurrentContext.h"
#include "model/core/DBase.h"
#include "model/core/PendingCodec.h"
#include "model/core/Stopwatch.h"
#include "platform/CRuntime.h"
#include "platform/Clock.h"
#include "terminal/models/TerminalModel.h"

namespace {

// GetFrameVariant uses the id as the index, so the row order must match the values of
// FrameVariantId. The columns are the name, the width of the record number, the marker byte and
// the largest frame.
const FrameVariant kVariants[] = {
    {"TransferFrame", 2, '#', 256},
    {"TransferFrameStandard", 4, 0x01, 256},
    {"TransferFrameLarge", 4, 0x01, 512},
    {"TransferFrameSmall", 4, 0x01, 100},
};

// Wire names of the record kinds 1-44; answers carry their byte instead.
const char* const kKindNames[] = {
    nullptr, "\x06", "\x15", "\x04", "VQ", "VS", "PM", "JV", "LM", "ML", "PR", "SU", "SN", "XN", "TX",
    "AO",    "TO",   "FK",   "EK",   "LD", "MO", "DL", "SY", "ET", "ER", "TF", "RU", "AG", "PW", "BS",
    "AD",    "SD",   "TL",   "DL",   "DD", "DR", "DZ", "DE", "DS", "DC", "EX", "SC", "NC", "NS", "NA",
};
// Must stay the last index of kKindNames: the name lookups use it as their bound.
constexpr int32_t kLastKind = 44;

// Names a received frame never maps back to (the terminal does not send them).
bool IsSendOnlyName(std::string_view name) { return name == "BS" || name == "AD" || name == "SD"; }

// `width` decimal digits of value, zero-padded, keeping the lowest digits.
void PutDigits(uint8_t* out, int width, int64_t value) {
  // Reducing first drops the high digits: width 2 turns 123 into "23". A negative value is lifted
  // into range, so -1 becomes "99" and no sign ever reaches the fixed-width field.
  int64_t modulus = 1;
  for (int i = 0; i < width; ++i) modulus *= 10;
  value %= modulus;
  if (value < 0) value += modulus;
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  }
}

void PutHex2(uint8_t* out, uint8_t value) {
  static const char kHex[] = "0123456789ABCDEF";
  out[0] = static_cast<uint8_t>(kHex[value >> 4]);
  out[1] = static_cast<uint8_t>(kHex[value & 0x0F]);
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The frame checksum: the sum of the bytes modulo 256.
uint8_t Sum8(const uint8_t* bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// Decimal digits up to the first other character (as the runtime's
// conversions read them): the value of `width` characters, or -1 when a
// character is not a digit.
int32_t ParseDigits(const uint8_t* in, int width) {
  int32_t value = 0;
  for (int i = 0; i < width; ++i) {
    // One wrong character voids the whole number, so callers can tell a damaged field from a zero.
    if (in[i] < '0' || in[i] > '9') return -1;
    value = value * 10 + (in[i] - '0');
  }
  return value;
}

// The magnitude of a decimal text with 32-bit wrap-around: leading blanks,
// one sign, digits up to the first other character.
uint32_t ParseMagnitude(const char* text, bool& negative) {
  while (*text == ' ' || *text == '\t') ++text;
  negative = false;
  if (*text == '-' || *text == '+') {
    negative = *text == '-';
    ++text;
  }
  // Unsigned arithmetic makes an overflow wrap instead of being undefined: "4294967296" gives 0.
  // Text without digits gives 0 too.
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return value;
}

}  // namespace

const FrameVariant& GetFrameVariant(FrameVariantId id) { return kVariants[static_cast<int>(id)]; }

std::string TransferFrame::CannotSendMessage(std::string_view name, Unsendable reason) {
  const char* why = "it does not fit into one record";
  if (reason == Unsendable::ReservedByte) why = "a text holds a character that the terminal reserves";
  if (reason == Unsendable::NoObjectCode) why = "the terminal has no object code for it";
  return "\"" + std::string(name) + "\" cannot be sent: " + why;
}

// ---------------------------------------------------------------------------
// Construction and variant constants

TransferFrame::TransferFrame() : TransferFrame(GetFrameVariant(FrameVariantId::Base)) {}

// The buffers have no size until SetVariant has run, so every constructor has to pass through
// here.
TransferFrame::TransferFrame(const FrameVariant& variant) : variant_(&variant) { SetVariant(variant); }

TransferFrame::~TransferFrame() = default;

// Switching the variant throws away both records and sizes the buffers anew, one byte above the
// largest frame. The read cursor points into the old receive buffer and must be dropped with it.
void TransferFrame::SetVariant(const FrameVariant& variant) {
  variant_ = &variant;
  const size_t size = static_cast<size_t>(variant.maxFrame) + 1;
  send_ = FrameRecord{};
  receive_ = FrameRecord{};
  send_.buffer.assign(size, 0);
  receive_.buffer.assign(size, 0);
  scratch_.assign(size, 0);
  send_.aField = 1;
  readCursor_ = nullptr;
  bytesLeft_ = 0;
}

// Start byte, a-field, record number, kind and body length. The record number is 2 or 4 digits
// wide by variant, so the body starts at a different offset and both ends must use the same
// variant.
int TransferFrame::GetHeaderLength() const {
  return 1 + kAFieldWidth + variant_->recordNumberWidth + kKindWidth + kLengthWidth;
}

// The 3 bytes taken off are the two checksum digits and the end byte.
int TransferFrame::GetDataRoom() const { return variant_->maxFrame - GetHeaderLength() - 3; }

std::string TransferFrame::GetKindName(int32_t kind) {
  if (kind < 1 || kind > kLastKind) return "??";
  return kKindNames[kind];
}

// Maps a received name to its kind, None when it is unknown. The search runs upward and the first
// match wins: "DL" stands at 21 and at 33, so it comes back as 21. A received VS is reported as
// VQ.
int32_t TransferFrame::GetKindFromName(std::string_view name) {
  if (name.size() != 2 || IsSendOnlyName(name)) return RecordKind::None;
  for (int32_t kind = RecordKind::VQ; kind <= kLastKind; ++kind) {
    if (name == kKindNames[kind]) return kind == RecordKind::VS ? RecordKind::VQ : kind;
  }
  return RecordKind::None;
}

// ---------------------------------------------------------------------------
// The send record

TransferFrame& TransferFrame::BeginRecord(int32_t kind) {
  std::fill(send_.buffer.begin(), send_.buffer.end(), 0);
  send_.aField = 1;
  send_.recordNumber = 0;
  send_.bodyLength = 0;
  send_.kind = kind;
  fieldError_ = Unsendable::None;
  continuation_ = false;
  // The buffer holds a complete empty frame from the start. Fields appended later overwrite its
  // checksum, so the frame must be built again before it is sent, as EndRecord does.
  BuildFrame();
  return *this;
}

// Takes effect at the next BuildFrame. BeginRecord sets the number back to 0, so call this after
// it.
void TransferFrame::SetRecordNumber(int32_t number) { send_.recordNumber = number; }

int32_t TransferFrame::GetRecordNumber(RecordSide side) const {
  return side == RecordSide::Send ? send_.recordNumber : receive_.recordNumber;
}

// Kinds from None to EOT have no body and so no room. Four bytes beyond the frame's own overhead
// stay unused. The result is never negative, because Append and WriteField convert it to an
// unsigned size, where a negative value would look like a huge room.
int TransferFrame::GetFreeRoom() const {
  if (send_.kind >= RecordKind::None && send_.kind <= RecordKind::EOT) return 0;
  return std::max(0, GetDataRoom() - send_.bodyLength - 4);
}

// Can only shorten the body; a negative or larger length changes nothing. The cut bytes remain in
// the buffer but are no longer counted, and the next append overwrites them. RecordListWriter::Add
// uses this to take back a half-written entry.
int TransferFrame::TruncateRecord(int length) {
  if (length >= 0 && send_.bodyLength > length) send_.bodyLength = length;
  return send_.bodyLength;
}

const uint8_t* TransferFrame::GetSendBody() const { return send_.buffer.data() + GetHeaderLength(); }

// The length is found by scanning for the first end byte, not stored. A body holding that byte
// would be sent cut short, which is why the field writers refuse it or escape it.
size_t TransferFrame::GetSendFrameLength() const {
  return FindFrameEnd(send_.buffer.data(), send_.buffer.size());
}

// Makes one of three shapes: a single zero byte for None, a short answer for ACK, NAK and EOT, or
// a full header in front of the body. It reads the body without changing it, so it may be called
// again after every change.
bool TransferFrame::BuildFrame() {
  uint8_t* out = send_.buffer.data();
  size_t length;
  if (send_.kind == RecordKind::None) {
    out[0] = 0x00;
    length = 1;
  } else if (send_.kind >= RecordKind::ACK && send_.kind <= RecordKind::EOT) {
    // Indexed by kind, so ACK, NAK and EOT must keep the values 1, 2 and 3.
    static const uint8_t kAnswerBytes[] = {0, kAck, kNak, kEot};
    out[0] = kAnswerBytes[send_.kind];
    PutDigits(out + 1, kAFieldWidth, send_.aField);
    length = 1 + kAFieldWidth;
  } else {
    // The header is made in the scratch buffer and copied in front of the
    // body, which already stands behind it.
    uint8_t* header = scratch_.data();
    int pos = 0;
    header[pos++] = kStx;
    PutDigits(header + pos, kAFieldWidth, send_.aField);
    pos += kAFieldWidth;
    PutDigits(header + pos, variant_->recordNumberWidth, send_.recordNumber);
    pos += variant_->recordNumberWidth;
    const std::string name = GetKindName(send_.kind);
    header[pos++] = static_cast<uint8_t>(name[0]);
    header[pos++] = static_cast<uint8_t>(name[1]);
    PutDigits(header + pos, kLengthWidth, send_.bodyLength);
    pos += kLengthWidth;
    std::memcpy(out, header, static_cast<size_t>(pos));
    length = static_cast<size_t>(pos + send_.bodyLength);
  }
  // The sum covers all that stands before it, start byte included. For a NAK with a-field 1 that
  // is 0x15 + 0x30 + 0x31 = 0x76, sent as "76".
  PutHex2(out + length, Sum8(out, length));
  out[length + 2] = kEtx;
  return true;
}

// Returns the length including the end byte, 0 when the buffer is empty or starts with zero, and
// the whole limit when no end byte is found. A result above 0 therefore does not prove a complete
// frame; ParseFrame checks the last byte itself.
size_t TransferFrame::FindFrameEnd(const uint8_t* buffer, size_t limit) {
  if (limit == 0 || buffer[0] == 0x00) return 0;
  for (size_t i = 0; i < limit; ++i) {
    if (buffer[i] == kEtx) return i + 1;
  }
  return limit;
}

// ---------------------------------------------------------------------------
// Writers

bool TransferFrame::Append(const uint8_t* bytes, size_t count) {
  // All or nothing. Lack of room sets no field error, and that is how RecordListWriter tells an
  // entry to repeat in the next record from one that can never be sent.
  if (count > static_cast<size_t>(GetFreeRoom())) return false;
  std::memcpy(SendBody() + send_.bodyLength, bytes, count);
  send_.bodyLength += static_cast<int32_t>(count);
  return true;
}

// These bytes give a body its structure, so inside a text they would split or end the field for
// the reader. The marker depends on the variant: '#' is refused in the base variant and allowed in
// the others.
bool TransferFrame::IsReservedTextByte(uint8_t byte) const {
  return byte == kEtx || byte == kFieldSeparator || byte == kListStart || byte == kListEnd ||
         byte == variant_->marker;
}

// The error stays until the next BeginRecord, and EndRecord will not send the record while it is
// set.
void TransferFrame::RefuseField(Unsendable reason) { fieldError_ = reason; }

bool TransferFrame::WriteField(std::string_view text, bool withSeparator) {
  // Text counts up to its first zero byte, as a C string would.
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  for (char c : text) {
    if (IsReservedTextByte(static_cast<uint8_t>(c))) {
      RefuseField(Unsendable::ReservedByte);
      return false;
    }
  }
  // Text and separator are checked together, so a field never goes in without the separator that
  // ends it. An empty text still writes its separator and is read back as an empty field.
  const size_t needed = text.size() + (withSeparator ? 1 : 0);
  if (needed > static_cast<size_t>(GetFreeRoom())) return false;
  Append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (withSeparator) Append(&kFieldSeparator, 1);
  return true;
}

// Zero is written as an empty field, since WriteField would cut the text at that byte anyway.
bool TransferFrame::WriteByte(uint8_t byte, bool withSeparator) {
  const char c = static_cast<char>(byte);
  return WriteField(byte == 0 ? std::string_view() : std::string_view(&c, 1), withSeparator);
}

bool TransferFrame::AppendNumber(std::string_view digits) { return WriteField(digits, true); }

bool TransferFrame::WriteDword(uint32_t value) { return AppendNumber(crt::Ultoa(value)); }

bool TransferFrame::WriteLong(int32_t value) { return AppendNumber(crt::Itoa(value)); }

// Keeps the lowest five decimal digits: 123456 is sent as "23456".
bool TransferFrame::WriteWord(uint32_t value) { return AppendNumber(crt::Ultoa(value % 100000u)); }

bool TransferFrame::WriteShort(int32_t value) {
  // Widened to 64 bits because the smallest 32-bit value has no positive counterpart in 32 bits.
  // The five-digit limit applies without the sign: -123456 becomes "-23456".
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  std::string text = value < 0 ? "-" : "";
  text += crt::Ultoa(static_cast<uint32_t>(magnitude % 100000));
  return AppendNumber(text);
}

bool TransferFrame::WriteDouble(double value) { return AppendNumber(crt::Formatg(value)); }

// Writes a raw block with no separator behind it. Separators, markers and list bytes are let
// through, so the reader must know the count and take the block with ReadBytes; ReadField would
// stop inside it.
bool TransferFrame::WriteBytes(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == 0x00 || bytes[i] == kEtx) {
      RefuseField(Unsendable::ReservedByte);
      return false;
    }
  }
  return Append(bytes, count);
}

bool TransferFrame::WriteEscapedByte(uint8_t byte) {
  // Low control bytes and NAK travel as the escape byte and the value with its top bit set: 0x03
  // becomes 0x83 behind the escape. The pair goes through one Append, so it is never split between
  // two records.
  if (byte <= 0x07 || byte == kNak) {
    const uint8_t escaped[] = {kEscape, static_cast<uint8_t>(byte | 0x80)};
    return Append(escaped, 2);
  }
  // The escape byte itself needs a pair of its own, or the reader would take the next data byte
  // for an escaped value.
  if (byte == kEscape) {
    const uint8_t escaped[] = {kEscape, 'y'};
    return Append(escaped, 2);
  }
  return Append(&byte, 1);
}

bool TransferFrame::WriteListStart() { return Append(&kListStart, 1); }

bool TransferFrame::WriteListEnd() { return Append(&kListEnd, 1); }

bool TransferFrame::WriteMarker() { return Append(&variant_->marker, 1); }

bool TransferFrame::WriteSeparator() { return Append(&kFieldSeparator, 1); }

// Having no current terminal counts as having no code. The refusal sets a field error, so the list
// writer fails at once instead of trying the next record.
bool TransferFrame::WriteObjectCode(const DBase& object) {
  TerminalModel* terminal = GetCurrentTerminal();
  const std::string code = terminal ? terminal->GetObjectMnemonic(object) : std::string();
  if (code.empty()) {
    // Without a code the terminal cannot place the object: no record will
    // ever take it.
    RefuseField(Unsendable::NoObjectCode);
    return false;
  }
  return WriteField(code, true);
}

// ---------------------------------------------------------------------------
// The receive record and the readers

void TransferFrame::ClearReceive() {
  // Also ends any reading in progress: with no bytes left, the readers return false. The a-field
  // and the record number keep their last values.
  std::fill(receive_.buffer.begin(), receive_.buffer.end(), 0);
  receive_.kind = RecordKind::None;
  receive_.bodyLength = 0;
  receive_.frameLength = 0;
  receive_.endsWithEtx = false;
  receive_.checksumOk = false;
  readCursor_ = nullptr;
  bytesLeft_ = 0;
}

void TransferFrame::LoadReceiveBuffer(const uint8_t* bytes, size_t count) {
  ClearReceive();
  // Bytes beyond the buffer are dropped; ParseFrame then decides whether what remains is a valid
  // frame.
  std::memcpy(receive_.buffer.data(), bytes, std::min(count, receive_.buffer.size()));
}

// Loops the send record back as if the terminal had sent it, so a body just written can be read
// with the readers. Whatever the receive record held is lost.
bool TransferFrame::ReceiveSentRecord() {
  BuildFrame();
  LoadReceiveBuffer(send_.buffer.data(), GetSendFrameLength());
  return ParseFrame();
}

bool TransferFrame::ParseFrame() {
  uint8_t* in = receive_.buffer.data();
  const size_t n = FindFrameEnd(in, receive_.buffer.size());
  receive_.frameLength = static_cast<int32_t>(n);
  receive_.endsWithEtx = n > 0 && in[n - 1] == kEtx;
  receive_.checksumOk = false;
  receive_.bodyLength = 0;
  readCursor_ = nullptr;
  bytesLeft_ = 0;
  // The length test comes first because the checksum digits are addressed back from the end of the
  // frame.
  if (n >= static_cast<size_t>(kMinFrame)) {
    const int high = HexDigit(in[n - 3]);
    const int low = HexDigit(in[n - 2]);
    receive_.checksumOk = high >= 0 && low >= 0 && Sum8(in, n - 3) == static_cast<uint8_t>(high * 16 + low);
  }
  // A rejected frame is left with no kind and no body, so no reader can pick up parts of it. The
  // frame length is kept.
  auto reject = [this] {
    receive_.kind = RecordKind::None;
    receive_.endsWithEtx = false;
    receive_.checksumOk = false;
    return false;
  };
  if (!receive_.endsWithEtx || !receive_.checksumOk || n < static_cast<size_t>(kMinFrame)) return reject();

  if (in[0] == kStx) {
    const int header = GetHeaderLength();
    if (n < static_cast<size_t>(header + 3)) return reject();
    const uint8_t* p = in + 1;
    // Digits that cannot be read give 0 here and for the record number; they do not reject the
    // frame. A bad body length does.
    receive_.aField = std::max(0, ParseDigits(p, kAFieldWidth));
    p += kAFieldWidth;
    receive_.recordNumber = std::max(0, ParseDigits(p, variant_->recordNumberWidth));
    p += variant_->recordNumberWidth;
    const std::string_view name(reinterpret_cast<const char*>(p), kKindWidth);
    p += kKindWidth;
    const int32_t length = ParseDigits(p, kLengthWidth);
    // The declared body must lie between the header and the checksum.
    if (length < 0 || static_cast<size_t>(header + length) > n - 3) return reject();
    // An unknown name still parses, with kind None and a true result. ReadAnswer turns that case
    // into Aborted.
    receive_.kind = GetKindFromName(name);
    receive_.bodyLength = length;
    // Puts a zero behind the body. When the body runs right up to the checksum this overwrites its
    // first digit, so the checksum had to be tested before, and a second ParseFrame on this buffer
    // would reject it.
    in[header + length] = 0x00;
    readCursor_ = in + header;
    bytesLeft_ = length;
    return true;
  }
  // Answers have no body: the cursor stays null with nothing left, and the readers return false.
  if (in[0] == kAck || in[0] == kNak || in[0] == kEot) {
    receive_.aField = std::max(0, ParseDigits(in + 1, kAFieldWidth));
    receive_.kind = in[0] == kAck ? RecordKind::ACK : in[0] == kNak ? RecordKind::NAK : RecordKind::EOT;
    return true;
  }
  return reject();
}

// Takes one field and the separator behind it. False means there is no field here: the body is
// used up or the next byte is a marker or list byte, which is left in place. An empty field
// returns true and sets lastFieldEmpty_.
bool TransferFrame::ReadField(char* buffer, size_t size) {
  if (size > 0) buffer[0] = '\0';
  if (bytesLeft_ <= 0) return false;
  const uint8_t first = *readCursor_;
  if (first == variant_->marker || first == kListStart || first == kListEnd) return false;
  size_t kept = 0;
  size_t taken = 0;
  while (bytesLeft_ > 0) {
    const uint8_t c = *readCursor_;
    if (c == kFieldSeparator || c == variant_->marker || c == 0x00) break;
    // A field too long for the buffer is cut but still consumed whole, so the next read starts at
    // the next field. With size 2, "ab" is stored as "a" and the cursor moves past both letters.
    if (kept + 1 < size) buffer[kept++] = static_cast<char>(c);
    ++readCursor_;
    --bytesLeft_;
    ++taken;
  }
  if (size > 0) buffer[kept] = '\0';
  // Only a separator is swallowed. A marker stays for SkipPastMarker, which would otherwise run on
  // into the next entry.
  if (bytesLeft_ > 0 && *readCursor_ == kFieldSeparator) {
    ++readCursor_;
    --bytesLeft_;
  }
  lastFieldEmpty_ = taken == 0;
  return true;
}

bool TransferFrame::ReadText(std::string& text) {
  // The scratch buffer is as large as the receive buffer, so no field is cut here. BuildFrame and
  // the number readers use it too, hence the copy into text.
  if (!ReadField(reinterpret_cast<char*>(scratch_.data()), scratch_.size())) return false;
  text.assign(reinterpret_cast<const char*>(scratch_.data()));
  return true;
}

// n is the count of characters without the closing zero, so the buffer must hold n + 1 bytes.
bool TransferFrame::ReadTextInto(char* buffer, size_t n) { return ReadField(buffer, n + 1); }

bool TransferFrame::ReadDword(uint32_t& value) {
  char* text = reinterpret_cast<char*>(scratch_.data());
  if (!ReadField(text, scratch_.size())) return false;
  bool negative = false;
  const uint32_t magnitude = ParseMagnitude(text, negative);
  // A minus sign gives the two's complement: "-1" is read as 0xFFFFFFFF, which ReadLong then turns
  // into -1. An empty field is read as 0 and still returns true.
  value = negative ? 0u - magnitude : magnitude;
  return true;
}

bool TransferFrame::ReadLong(int32_t& value) {
  uint32_t raw = 0;
  if (!ReadDword(raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

// Unlike ReadLong this drops the sign: "-5" is read as 5.
bool TransferFrame::ReadUnsignedMagnitude(int32_t& value) {
  char* text = reinterpret_cast<char*>(scratch_.data());
  if (!ReadField(text, scratch_.size())) return false;
  bool negative = false;
  value = static_cast<int32_t>(ParseMagnitude(text, negative));
  return true;
}

bool TransferFrame::ReadDouble(double& value) {
  char* text = reinterpret_cast<char*>(scratch_.data());
  if (!ReadField(text, scratch_.size())) return false;
  value = crt::Atof(text);
  return true;
}

// Takes one raw byte, whatever its meaning, and no separator after it. On failure the byte is set
// to 0.
bool TransferFrame::ReadByte(uint8_t& byte) {
  byte = 0;
  if (bytesLeft_ <= 0) return false;
  byte = *readCursor_++;
  --bytesLeft_;
  return true;
}

// 0 also stands for the end of the body, so a real zero byte looks the same.
uint8_t TransferFrame::PeekByte() const { return bytesLeft_ > 0 ? *readCursor_ : 0; }

bool TransferFrame::ReadBytes(uint8_t* bytes, size_t count) {
  // The sign is tested before the conversion, as a negative count would become a huge one. On
  // failure the cursor does not move.
  if (bytesLeft_ < 0 || static_cast<size_t>(bytesLeft_) < count) return false;
  std::memcpy(bytes, readCursor_, count);
  readCursor_ += count;
  bytesLeft_ -= static_cast<int>(count);
  return true;
}

bool TransferFrame::ReadEscapedByte(uint8_t& byte) {
  if (bytesLeft_ <= 0) return false;
  if (readCursor_[0] != kEscape) {
    byte = *readCursor_++;
    --bytesLeft_;
    return true;
  }
  // An escape byte with nothing behind it fails and is not consumed.
  if (bytesLeft_ < 2) return false;
  const uint8_t next = readCursor_[1];
  // Reverses WriteEscapedByte: 'y' stands for the escape byte, anything else lies 0x80 above its
  // value, so 0x83 gives 0x03.
  byte = next == 'y' ? kEscape : static_cast<uint8_t>(next - 0x80);
  readCursor_ += 2;
  bytesLeft_ -= 2;
  return true;
}

bool TransferFrame::ReadUntil(char* buffer, size_t size, uint8_t delimiter) {
  if (size > 0) buffer[0] = '\0';
  if (bytesLeft_ <= 0 || *readCursor_ == delimiter) return false;
  size_t kept = 0;
  // The delimiter is left unread. When the buffer fills up, the rest of the text stays for the
  // next call, where ReadField would skip it.
  while (bytesLeft_ > 0 && *readCursor_ != delimiter && kept + 1 < size) {
    buffer[kept++] = static_cast<char>(*readCursor_++);
    --bytesLeft_;
  }
  if (size > 0) buffer[kept] = '\0';
  return true;
}

// Skips the unread fields of an entry and stops right behind its marker. A list byte ends the
// search unread, so the cursor cannot slip from one list into another.
bool TransferFrame::SkipPastMarker() {
  while (bytesLeft_ > 0) {
    const uint8_t c = *readCursor_;
    if (c == kListStart || c == kListEnd) return false;
    ++readCursor_;
    --bytesLeft_;
    if (c == variant_->marker) return true;
  }
  return false;
}

// On success the cursor stands behind the list start. A list end met first is left unread, which
// keeps the search inside the enclosing list.
bool TransferFrame::SkipToListStart() {
  while (bytesLeft_ > 0) {
    const uint8_t c = *readCursor_;
    if (c == kListEnd) return false;
    ++readCursor_;
    --bytesLeft_;
    if (c == kListStart) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The channel

void TransferFrame::SetIO(std::unique_ptr<BaseIO> io) {
  io_ = std::move(io);
  // The channel's waits pump through its owner, so a channel without one could not notice an
  // abort.
  if (io_) io_->SetOwner(this);
}

bool TransferFrame::OpenSerial(int portIndex, uint32_t baudRate, int parity, int dataBits, int stopBits) {
  // The old channel must go first: a serial port is opened for exclusive use, and opening the same
  // device again would fail while the old one holds it.
  io_.reset();
  auto sio = std::make_unique<PollingSIO>();
  const bool open = sio->Open(portIndex, baudRate, parity, dataBits, stopBits);
  if (open) sio->SetOwner(this);
  // The channel is kept even when opening failed. It is closed then, so a later write reports
  // WriteFailed.
  io_ = std::move(sio);
  return open;
}

int TransferFrame::OpenTcp(const std::string& address, uint16_t transferPort, uint16_t controlPort, bool logIn,
                           const std::string& userName, const std::string& password) {
  io_.reset();
  auto tcp = std::make_unique<CTCPTransfer>();
  CTCPTransfer* channel = tcp.get();
  // The owner is attached before Open, while OpenSerial does so after a successful one. A channel
  // that fails to open stays installed.
  SetIO(std::move(tcp));
  if (channel->Open(address, transferPort, controlPort, logIn, userName, password)) return 0;
  const int error = channel->GetLastError();
  // 0 means success to the caller, so a failure without an error code of its own needs a
  // substitute.
  return error != 0 ? error : CTCPTransfer::kConnectionLost;
}

bool TransferFrame::CloseTcpSession() {
  auto* tcp = dynamic_cast<CTCPTransfer*>(io_.get());
  // With a serial channel or none there is no session to end, which counts as success.
  return tcp ? tcp->Close() : true;
}

// ---------------------------------------------------------------------------
// Send, receive and retry

int32_t TransferFrame::AbortExchange() {
  status_ = TransferStatus::Aborted;
  lastAnswer_ = AnswerCode::Aborted;
  return AnswerCode::Aborted;
}

// 1 when input came, 0 after the time-out, -1 when stopped.
int32_t TransferFrame::WaitForInput(uint32_t timeoutMs) {
  Stopwatch watch;
  // Input is looked at before the time, so bytes already waiting are found even with a time-out of
  // 0.
  while (io_->GetInputAvailable() == 0) {
    if (watch.Elapsed() >= timeoutMs) return 0;
    if (PumpOnce() < 0) return -1;
  }
  return 1;
}

bool TransferFrame::WaitForOutputDrained() {
  // Ends when the queue is empty or the transfer is aborted. Exchange waits here first, so that
  // the answer's time-out does not run while the record is still queued.
  while (io_->GetOutputQueued() > 0) {
    if (PumpOnce() < 0) return false;
  }
  return true;
}

int32_t TransferFrame::Exchange(const uint8_t* bytes, size_t length, uint32_t timeoutMs, bool lineReset,
                                size_t answerBytes, AnswerForm form) {
  if (!io_) {
    lastAnswer_ = AnswerCode::WriteFailed;
    return lastAnswer_;
  }
  // Counts tries, not retries: with maxRetries_ at 3, a record goes out up to four times. A failed
  // write uses up a try like a missing answer.
  uint32_t attempt = 0;
  for (;;) {
    // The break is held for 50 ms, then the line gets a second to settle. The purges come last, so
    // that whatever arrived during the reset is not taken for the answer. This is repeated before
    // every try.
    if (lineReset) {
      io_->SetBreak();
      if (!WaitPumping(50)) return AbortExchange();
      io_->ClearBreak();
      if (!WaitPumping(1000)) return AbortExchange();
      io_->PurgeOutput();
      io_->PurgeInput();
    }
    if (attempt > 0) ++retries_;
    ++attempt;

    int32_t answer;
    if (!io_->Write(bytes, length)) {
      answer = AnswerCode::WriteFailed;
    } else {
      if (!WaitForOutputDrained()) return AbortExchange();
      // Cleared before each read, so remains of an earlier answer cannot complete a short one.
      ClearReceive();
      const int32_t waited = WaitForInput(timeoutMs);
      if (waited < 0) return AbortExchange();
      int read = 0;
      if (waited > 0) {
        read = form == AnswerForm::Frame
                   ? io_->ReadUntil(receive_.buffer.data(), answerBytes, kEtx, timeoutMs)
                   : io_->Read(receive_.buffer.data(), answerBytes, timeoutMs);
        // A negative read ends the exchange without touching status_; EndRecord then chooses
        // between Aborted and Error by abort_.
        if (read < 0) {
          lastAnswer_ = AnswerCode::Aborted;
          return lastAnswer_;
        }
        // An abort during the read wins over whatever was received.
        if (abort_) return AbortExchange();
      }
      if (read == 0) {
        answer = AnswerCode::NoAnswer;
      } else if (form == AnswerForm::Frame) {
        answer = ReadAnswer();
      } else {
        // The driver loader answers a block with one byte.
        const uint8_t byte = receive_.buffer[0];
        if (byte == kAck) {
          receive_.kind = RecordKind::ACK;
          answer = AnswerCode::Good;
        } else if (byte == kNak) {
          ++naks_;
          answer = AnswerCode::Nak;
        } else {
          ++unexpected_;
          answer = AnswerCode::Unexpected;
        }
      }
      // The rest of a garbled answer must go, or it would be read as the answer to the next try.
      if (answer == AnswerCode::Unexpected) io_->PurgeInput();
    }
    lastAnswer_ = answer;
    // Everything except Good is tried again, including the Aborted that ReadAnswer gives for an
    // unknown kind. A real abort has already returned above.
    if (answer == AnswerCode::Good || attempt > maxRetries_) return answer;
  }
}

// Sends the buffer as it stands and does not build the frame. After any change to the body or
// number, BuildFrame must come first.
int32_t TransferFrame::SendAndWait(uint32_t timeoutMs, bool lineReset) {
  return Exchange(send_.buffer.data(), GetSendFrameLength(), timeoutMs, lineReset,
                  static_cast<size_t>(variant_->maxFrame), AnswerForm::Frame);
}

int32_t TransferFrame::SendRecord() { return SendAndWait(timeoutMs_, false); }

// Sorts what was received into an answer code and counts the failures. Good means any valid frame
// of a known kind other than NAK, so a data record or EOT passes too; a caller that needs an ACK
// must check the kind, as EndRecord does.
int32_t TransferFrame::ReadAnswer() {
  int32_t answer;
  if (ParseFrame()) {
    if (receive_.kind == RecordKind::None) {
      answer = AnswerCode::Aborted;
    } else if (receive_.kind == RecordKind::NAK) {
      ++naks_;
      answer = AnswerCode::Nak;
    } else {
      answer = AnswerCode::Good;
    }
  } else if (FindFrameEnd(receive_.buffer.data(), receive_.buffer.size()) == 0) {
    ++badFrames_;
    answer = AnswerCode::NoAnswer;
  } else if (receive_.buffer[0] == kNak) {
    ++naks_;
    answer = AnswerCode::Nak;
  } else {
    ++unexpected_;
    answer = AnswerCode::Unexpected;
  }
  lastAnswer_ = answer;
  return answer;
}

bool TransferFrame::SendAnswerFrame(int32_t kind) {
  if (!io_ || kind < RecordKind::ACK || kind > RecordKind::EOT) return false;
  // Built apart from the send record, which keeps the record it holds.
  static const uint8_t kAnswerBytes[] = {0, kAck, kNak, kEot};
  // Start byte, two a-field digits, two checksum digits and the end byte. An ACK is 0x06, "01",
  // "67" and the end byte.
  uint8_t frame[6];
  frame[0] = kAnswerBytes[kind];
  PutDigits(frame + 1, kAFieldWidth, 1);
  PutHex2(frame + 3, Sum8(frame, 3));
  frame[5] = kEtx;
  return io_->Write(frame, sizeof frame);
}

// Waits for a record and confirms it with an ACK. With maxRetries_ at 3 it reads up to four times.
// A time-out sends nothing and simply reads again.
int32_t TransferFrame::ReceiveAndAnswer() {
  if (!io_) {
    lastAnswer_ = AnswerCode::Aborted;
    return lastAnswer_;
  }
  uint32_t attempt = 0;
  for (;;) {
    if (attempt > 0) ++retries_;
    ClearReceive();
    const int read =
        io_->ReadUntil(receive_.buffer.data(), static_cast<size_t>(variant_->maxFrame), kEtx, timeoutMs_);
    if (abort_) return AbortExchange();
    int32_t answer;
    if (read < 0) {
      answer = AnswerCode::Aborted;
    } else if (read == 0) {
      answer = AnswerCode::NoAnswer;
    } else {
      answer = ReadAnswer();
    }
    if (answer == AnswerCode::Unexpected && attempt <= maxRetries_) {
      // Purged before the NAK goes out, because the terminal's repeat may follow at once and must
      // not be thrown away.
      io_->PurgeInput();
      SendAnswerFrame(RecordKind::NAK);
    }
    ++attempt;
    lastAnswer_ = answer;
    if (answer == AnswerCode::Good) {
      SendAnswerFrame(RecordKind::ACK);
      return answer;
    }
    if (attempt > maxRetries_) return answer;
  }
}

std::string TransferFrame::RecordName() const {
  return itemText_.empty() ? GetKindName(send_.kind) + " record" : itemText_;
}

bool TransferFrame::EndRecord(uint32_t byteCount, bool continueNext) {
  const int32_t kind = send_.kind;
  const int32_t number = send_.recordNumber;
  // The checks run before anything is sent. An abort comes first, so that it is not reported as an
  // error; a refused field is next.
  if (abort_) {
    status_ = TransferStatus::Aborted;
    return false;
  }
  if (HasFieldError()) {
    // A field of this record was refused for a reserved byte: the record is
    // incomplete and must not go out.
    if (errorMessage_.empty()) errorMessage_ = CannotSendMessage(RecordName(), fieldError_);
    status_ = TransferStatus::Error;
    return false;
  }
  if (continueNext && continuation_ && send_.bodyLength == 0) {
    // A continuation that is still empty when it is continued again: the
    // caller's entry does not fit into a whole record and never will.
    if (errorMessage_.empty()) errorMessage_ = CannotSendMessage(RecordName(), Unsendable::TooLarge);
    status_ = TransferStatus::Error;
    return false;
  }
  BuildFrame();
  const int32_t answer = SendRecord();
  // A valid frame is not enough: unless the terminal sent an ACK, the record counts as failed. The
  // bytes are added after the ACK, so repeated sends do not inflate the progress.
  if (answer == AnswerCode::Good && receive_.kind == RecordKind::ACK) {
    doneBytes_ += byteCount;
    if (continueNext) {
      // BeginRecord clears the number and the continuation flag, so both are set after it. The
      // next record has the same kind and the following number.
      BeginRecord(kind);
      SetRecordNumber(number + 1);
      continuation_ = true;
    }
    return true;
  }
  // A stop during the wait keeps its own status.
  status_ = abort_ ? TransferStatus::Aborted : TransferStatus::Error;
  return false;
}

int32_t TransferFrame::SendBinaryBlock(uint32_t address, uint8_t length, const uint8_t* data, uint32_t timeoutMs) {
  // Start byte, 3 address bytes, length, data, end byte and 2 CRC bytes: 16 data bytes make a
  // frame of 24. Bits of the address above the lowest 24 are not sent.
  std::vector<uint8_t> frame(static_cast<size_t>(length) + 8);
  frame[0] = kStx;
  frame[1] = static_cast<uint8_t>(address >> 16);
  frame[2] = static_cast<uint8_t>(address >> 8);
  frame[3] = static_cast<uint8_t>(address);
  frame[4] = length;
  if (length > 0) std::memcpy(frame.data() + 5, data, length);
  // The CRC covers address, length and data, but neither the start nor the end byte. It follows
  // the end byte, high half first.
  const uint16_t crc = UpdateCrc(0, frame.data() + 1, static_cast<size_t>(length) + 4);
  frame[5 + length] = kEtx;
  frame[6 + length] = static_cast<uint8_t>(crc >> 8);
  frame[7 + length] = static_cast<uint8_t>(crc);
  // The size is passed as it is, not searched for, since the data may hold zero or end bytes.
  return Exchange(frame.data(), frame.size(), timeoutMs, false, 1, AnswerForm::LoaderByte);
}

int32_t TransferFrame::SendRawFrame(size_t length, const uint8_t* data, uint32_t timeoutMs) {
  if (length > kMaxRawFrameData) {
    lastAnswer_ = AnswerCode::WriteFailed;
    return lastAnswer_;
  }
  // The 4 extra bytes are the start byte, two checksum digits and the end byte. The data goes out
  // unchecked, and the answer is read up to kMinFrame bytes, enough for an ACK or NAK.
  std::vector<uint8_t> frame(length + 4);
  frame[0] = kStx;
  if (length > 0) std::memcpy(frame.data() + 1, data, length);
  PutHex2(frame.data() + 1 + length, Sum8(frame.data(), length + 1));
  frame[3 + length] = kEtx;
  return Exchange(frame.data(), frame.size(), timeoutMs, false, kMinFrame, AnswerForm::Frame);
}

int TransferFrame::ReadBinary(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
  if (!io_) return 0;
  const int read = io_->Read(buffer, count, timeoutMs);
  // An abort gives -1 even when bytes were read, so the caller does not use a partial block.
  if (abort_) {
    status_ = TransferStatus::Aborted;
    return -1;
  }
  return read;
}

// A table-driven CRC-16 with the reflected polynomial 0xA001; the table is built on first use.
// Start with 0 and pass the result back in to continue over further data. From 0, the single byte
// 0x01 gives 0xC0C1.
uint16_t TransferFrame::UpdateCrc(uint16_t crc, const uint8_t* data, size_t length) {
  if (crcTable_.empty()) {
    crcTable_.resize(256);
    for (unsigned i = 0; i < 256; ++i) {
      unsigned value = i;
      for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
      crcTable_[i] = static_cast<uint16_t>(value);
    }
  }
  for (size_t i = 0; i < length; ++i) crc = static_cast<uint16_t>(crcTable_[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

// ---------------------------------------------------------------------------
// Message pump, progress and abort

namespace {

// The pump's millisecond: on the channel's descriptor, so that it ends as soon
// as input comes (the whole millisecond with input waiting already, so that no
// wait spins); the clock's sleep without a channel.
void PaceChannel(BaseIO* io) {
  if (io)
    io->PaceWait(1);
  else
    Clock::Get().SleepMs(1);
}

}  // namespace

// One step of the waiting loops. After an abort it returns at once, without a wait or any handling
// of messages.
int TransferFrame::PumpOnce() { return abort_ ? -1 : WaitAndPump(1); }

int TransferFrame::WaitAndPump(int count) {
  Clock& clock = Clock::Get();
  if (pumping_) {
    // A handler that waits itself must not nest the pump; it still gives the
    // processor (and a test clock) its millisecond.
    PaceChannel(io_.get());
    return 0;
  }
  pumping_ = true;
  // One call either handles messages or reports progress. Waiting messages come first, so a Stop
  // is not held up by display updates.
  if (sink_ && sink_->MessagesWaiting()) {
    sink_->HandleMessages(count == 0);
  } else {
    const uint32_t now = clock.NowMs();
    const bool changed = !reportedOnce_ || doneBytes_ != lastReportedDone_ || driverPercent_ != lastReportedPercent_;
    // Reports on a change and otherwise once a second. The unsigned difference stays right when
    // the clock wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms.
    if (changed || now - lastReportMs_ >= 1000) {
      reportedOnce_ = true;
      lastReportedDone_ = doneBytes_;
      lastReportedPercent_ = driverPercent_;
      if (sink_) sink_->UpdateTransferStatus(*this);
      lastReportMs_ = now;
    }
  }
  // The pump's millisecond ends early when the terminal's answer comes.
  PaceChannel(io_.get());
  pumping_ = false;
  // Read again here because a handler run above may have set it.
  return abort_ ? -1 : 0;
}

// False means aborted, not timed out. With 0 ms it pumps nothing and just reports the flag.
bool TransferFrame::WaitPumping(uint32_t ms) {
  Stopwatch watch;
  while (watch.Elapsed() < ms) {
    if (PumpOnce() < 0) return false;
  }
  return !abort_;
}

bool TransferFrame::IsGood() {
  // The pump runs first, so a loop that tests IsGood between steps notices a Stop even when it
  // never waits.
  PumpOnce();
  if (abort_) {
    status_ = TransferStatus::Aborted;
    return false;
  }
  // Relies on the order of TransferStatus: Ready and every value above it count as not good.
  return status_ < TransferStatus::Ready;
}

// Makes the next pump report at once, whether or not the progress has changed.
void TransferFrame::ResetPump() {
  pumping_ = false;
  lastReportMs_ = 0;
  reportedOnce_ = false;
}

// Prepares the object for another transfer. The channel, both records, the time-out and the retry
// limit stay as they are, and the pump's report state has its own ResetPump.
void TransferFrame::Reset() {
  status_ = TransferStatus::Idle;
  abort_ = false;
  retries_ = unexpected_ = badFrames_ = naks_ = 0;
  doneBytes_ = 0;
  skippedObjects_ = 0;
  driverPercent_ = 0;
  displayNumber_ = 0;
  lastAnswer_ = 0;
  totalBytes_ = kResetTotalBytes;
  std::fill(std::begin(projectInfo_), std::end(projectInfo_), 0);
  identity1_.clear();
  identity2_.clear();
  displayText_.clear();
  errorMessage_.clear();
  // What one receive remembers between records belongs to that receive.
  currentBlock_ = 0;
  alarmGroupName_.clear();
  messageTable_ = nullptr;
  messageTableText_.clear();
  itemText_.clear();
  receivedItemText_.clear();
  std::fill(std::begin(codecState_), std::end(codecState_), 0);
  codecBytes_.clear();
}

int TransferFrame::GetProgressPercent() const {
  if (status_ == TransferStatus::Idle) return 0;
  if (status_ == TransferStatus::Ready) return 100;
  // A total of 0 or 1 counts as 1, which avoids a division by zero. The product is formed in 64
  // bits, where a large byte count times 100 still fits.
  const uint64_t total = totalBytes_ < 2 ? 1 : totalBytes_;
  const uint64_t percent = static_cast<uint64_t>(doneBytes_) * 100 / total;
  // 100 is kept for Ready: 300 bytes done of 200 would be 150 percent and shows as 99.
  return static_cast<int>(std::min<uint64_t>(percent, 99));
}

int32_t TransferFrame::GetProjectInfo(int index) const {
  return index >= 0 && index < 4 ? projectInfo_[index] : 0;
}

void TransferFrame::SetProjectInfo(int index, int32_t value) {
  if (index >= 0 && index < 4) projectInfo_[index] = value;
}

void TransferFrame::SetIdentityFields(std::string first, std::string second) {
  // Must be joined before the moves below empty the arguments. The second field comes first: "A"
  // and "B" give "B A".
  identityText_ = second + " " + first;
  identity1_ = std::move(first);
  identity2_ = std::move(second);
}

// ---------------------------------------------------------------------------
// Lists over several records

bool RecordListWriter::Continue() { return frame_.EndRecord(0, true); }

bool RecordListWriter::Fail(std::string_view name, TransferFrame::Unsendable reason) {
  frame_.SetErrorMessage(TransferFrame::CannotSendMessage(name, reason));
  frame_.SetStatus(TransferStatus::Error);
  return false;
}

bool RecordListWriter::Begin() {
  while (!frame_.WriteListStart()) {
    // Waiting for the next record helps only if this one holds something. An empty record without
    // room would otherwise repeat for ever.
    if (frame_.GetWritePosition() == 0) return Fail(frame_.RecordName(), TransferFrame::Unsendable::TooLarge);
    if (!Continue()) return false;
  }
  return true;
}

// The callback may run more than once for one entry, so it must write the same fields each time
// and have no effects that a repeat would spoil. If an entry needs 40 bytes and 30 are left, its
// first fields are cut off again, the record is sent and the entry is written whole into the next
// one.
bool RecordListWriter::Add(std::string_view name, const EntryWriter& write) {
  for (;;) {
    const int start = frame_.GetWritePosition();
    if (write(frame_)) return true;
    // The cut must come before Continue, which would otherwise send the half-written entry.
    frame_.TruncateRecord(start);
    // A refused field would be refused in any record, so this ends the list instead of trying
    // again.
    if (frame_.HasFieldError()) return Fail(name, frame_.GetFieldError());
    // An entry that does not fit into a record that holds nothing else never
    // will.
    if (start == 0) return Fail(name, TransferFrame::Unsendable::TooLarge);
    if (!Continue()) return false;
  }
}

bool RecordListWriter::AddObject(const DBase& object, std::string_view name, const EntryWriter& writeFields) {
  // An object whose codec family this build lacks is left out of the list
  // (the send names its class at the end); the rest of the list goes.
  ClearCodecPendingMark();
  TerminalModel* terminal = GetCurrentTerminal();
  // The order matters: the lookup has to run before the mark is read, and the mark was cleared
  // above so that it speaks for this object alone. An object without a codec but also without the
  // mark is still added.
  if (terminal && !terminal->GetCodecForType(object.GetTypeId()) && IsCodecPendingMarked()) {
    NoteSkippedSend(object.GetClassInfo()->name);
    // True although nothing was written, so the caller goes on with the next object.
    return true;
  }
  const std::string shownName = name.empty() ? object.GetDisplayName() : std::string(name);
  return Add(shownName, [&](TransferFrame& frame) {
    // Code, fields and marker form one entry and move to the next record together. The marker is
    // what SkipPastMarker looks for when a reader leaves fields unread.
    return frame.WriteObjectCode(object) && writeFields(frame) && frame.WriteMarker();
  });
}

// With sendRecord false the closed list stays in the unsent record, so the caller can append more
// and must end the record itself.
bool RecordListWriter::End(bool sendRecord) {
  while (!frame_.WriteListEnd()) {
    if (frame_.GetWritePosition() == 0) return Fail(frame_.RecordName(), TransferFrame::Unsendable::TooLarge);
    if (!Continue()) return false;
  }
  return sendRecord ? frame_.EndRecord(0, false) : true;
}

// ---------------------------------------------------------------------------
// Variants

TransferFrameStandard::TransferFrameStandard() : TransferFrame(GetFrameVariant(FrameVariantId::Standard)) {}

// Passes its own table row up through TransferFrameStandard, as TransferFrameSmall does, so the
// two differ from it in the frame size and name alone.
TransferFrameLarge::TransferFrameLarge() : TransferFrameStandard(GetFrameVariant(FrameVariantId::Large)) {}

TransferFrameSmall::TransferFrameSmall() : TransferFrameStandard(GetFrameVariant(FrameVariantId::Small)) {}

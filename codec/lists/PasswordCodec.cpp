// The password codecs: the project's security levels as one PW record, in
// the body form of each generation.

#include <algorithm>
#include <span>
#include <string>

#include "codec/framework/DescribedCodec.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/lists/ListCodecs.h"
#include "comm/TransferFrame.h"
#include "model/contents/ListItemRules.h"
#include "model/core/IOProperty.h"
#include "model/core/Property.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Levels are 1 to 8 in the record, while the property arrays are indexed 0 to 7.
constexpr int kLevels = 8;

// The pieces of the PW bodies.
enum class PasswordStep : uint8_t {
  Signals,            // IOLogin, IOLogout, TimeoutLimit
  CurrentAndRunProg,  // IOCurrentLevel, PasswordRunProg
  Passwords,          // level n, Password n for every level
  ConfirmTexts,       // level n, ConfirmText n
  Both,               // level n, Password n, ConfirmText n
  // Separates parts of a body: written by WriteMarker and passed over by SkipPastMarker.
  Marker,
};
using P = PasswordStep;
constexpr PasswordStep kP1[] = {P::Signals, P::Passwords};
constexpr PasswordStep kP2[] = {P::Signals, P::Both};
constexpr PasswordStep kP3[] = {P::Signals, P::Both, P::Marker, P::CurrentAndRunProg};
// Sends two lists of levels, all passwords first and then all confirm texts, with a marker after
// each.
constexpr PasswordStep kP4[] = {P::Signals, P::Passwords, P::Marker, P::ConfirmTexts, P::Marker, P::CurrentAndRunProg};
// Has the current level and the run password before the levels and needs no marker.
constexpr PasswordStep kP5[] = {P::Signals, P::CurrentAndRunProg, P::Both};

// WriteBody and ReadBody both walk through body, so a new layout is a new list of steps and the
// two directions stay in step.
struct PasswordVariant {
  std::span<const PasswordStep> body = kP1;
  // When false, fields that arrive empty keep what the object held before the read.
  bool defaultsBeforeRead = true;
  int size = 320;
  bool currentLevel = false;  // IOCurrentLevel and PasswordRunProg
  bool confirmTexts = false;
  bool digitsOnly = false;    // PasswordRunProg holds digits only
};

// Unlike an entry codec, this one sends its record itself: Write opens, builds and sends it, while
// Read takes the fields from the frame it is given.
class PasswordCodec : public DescribedCodec, public DPasswordCodecRules {
 public:
  using DescribedCodec::DescribedCodec;
  const PasswordVariant& Variant() const { return GetFamily<PasswordVariant>(); }

  int GetLevelCount() const override { return kLevels; }
  int GetMaxPasswordLength() const override { return 8; }
  int GetMaxConfirmTextLength() const override { return 20; }
  // A fixed figure for each generation, whatever the texts hold; Read reports it as progress.
  int GetRecordSize(const DBase&) const override { return Variant().size; }
  std::string GetCode() const override { return "PW"; }

  // The record goes with the frame's send-and-wait and must be acknowledged;
  // it counts no bytes as done.
  bool Write(TransferFrame& frame, DBase& password) const override {
    frame.SetStatus(TransferStatus::Passwords);
    frame.BeginRecord(RecordKind::PW);
    // The order of the conditions matters: each step runs only if the one before succeeded, and
    // the received kind means something only after the record has been sent.
    bool sent = WriteBody(frame, password) && frame.BuildFrame() && frame.SendRecord() == AnswerCode::Good &&
                frame.GetReceivedKind() == RecordKind::ACK;
    if (!sent) frame.SetStatus(TransferStatus::Error);
    return sent;
  }

  // Answers true even when the body ends early. What was not reached keeps its defaults or,
  // without defaultsBeforeRead, its former value, and the full constant size is still counted as
  // done.
  bool Read(TransferFrame& frame, DBase& password) const override {
    frame.SetStatus(TransferStatus::Passwords);
    ReadBody(frame, password);
    frame.AddDoneBytes(static_cast<uint32_t>(GetRecordSize(password)));
    return true;
  }

 private:
  bool WriteBody(TransferFrame& frame, DBase& password) const {
    // A missing property is written as an empty field and not left out, because the reader knows
    // the fields by position.
    auto io = [&](const char* key) {
      auto* p = dynamic_cast<IOProperty*>(FindObjectProperty(password, key));
      return frame.WriteText(p ? FormatIOForTerminal(GetOwner(), *p) : std::string());
    };
    auto text = [&](const char* key, int index = -1) {
      const Property* p = FindObjectProperty(password, key, index);
      return frame.WriteText(p ? p->GetText() : std::string());
    };
    for (PasswordStep step : Variant().body) {
      bool ok = true;
      switch (step) {
        case P::Signals: {
          const Property* timeout = FindObjectProperty(password, "TimeoutLimit");
          ok = io("IOLogin") && io("IOLogout") &&
               frame.WriteDword(static_cast<uint32_t>(timeout ? PropertyNumber(*timeout) : 0));
          break;
        }
        case P::CurrentAndRunProg: ok = io("IOCurrentLevel") && text("PasswordRunProg"); break;
        case P::Passwords:
        case P::ConfirmTexts:
        case P::Both:
          // Level 1 goes with array index 0. The Both step passes the two tests below and so
          // writes the password and then the confirm text.
          for (int n = 1; n <= kLevels && ok; ++n) {
            ok = frame.WriteDword(static_cast<uint32_t>(n));
            if (ok && step != P::ConfirmTexts) ok = text("Password", n - 1);
            if (ok && step != P::Passwords) ok = text("ConfirmText", n - 1);
          }
          break;
        case P::Marker: ok = frame.WriteMarker(); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // Stops at the first field that cannot be read and leaves the later ones untouched.
  void ReadBody(TransferFrame& frame, DBase& password) const {
    if (Variant().defaultsBeforeRead) SetDefaults(password);
    // Answers false only when no field could be read. An empty field or an unknown property counts
    // as read, so the position in the record stays right.
    auto read = [&](const char* key, int index = -1, bool address = false) {
      std::string value;
      if (!frame.ReadText(value)) return false;
      if (!frame.LastFieldEmpty())
        if (Property* p = FindObjectProperty(password, key, index))
          p->SetAndGetText(address ? ParseIOFromTerminal(value) : value);
      return true;
    };
    for (PasswordStep step : Variant().body) {
      switch (step) {
        case P::Signals: {
          if (!read("IOLogin", -1, true) || !read("IOLogout", -1, true)) return;
          uint32_t timeout = 0;
          if (!frame.ReadDword(timeout)) return;
          if (!frame.LastFieldEmpty())
            if (Property* p = FindObjectProperty(password, "TimeoutLimit")) SetPropertyNumber(*p, timeout);
          break;
        }
        case P::CurrentAndRunProg:
          if (!read("IOCurrentLevel", -1, true) || !read("PasswordRunProg")) return;
          break;
        case P::Passwords:
        case P::ConfirmTexts:
        case P::Both:
          // The level number in the record chooses the array element, so the entries may come in
          // any order: level 3 fills index 2.
          for (int entry = 0; entry < kLevels; ++entry) {
            int32_t level = 0;
            if (!frame.ReadLong(level)) return;
            // A level outside 1-8 is read and changes nothing.
            const int index = level >= 1 && level <= kLevels ? level - 1 : -2;
            // The texts of a level that is out of range must still be read, or the next level
            // number would be taken from the wrong field.
            if (step != P::ConfirmTexts && !read(index >= 0 ? "Password" : "", index)) return;
            if (step != P::Passwords && !read(index >= 0 ? "ConfirmText" : "", index)) return;
          }
          break;
        case P::Marker: frame.SkipPastMarker(); break;
      }
    }
  }
};

// Makes one usedIf function per flag of the variant, so a rule can name the flag directly.
template <bool PasswordVariant::*Flag>
bool Uses(const RecordCodec& c, const Property&) {
  return static_cast<const PasswordCodec&>(c).Variant().*Flag;
}
// The length is tested before the characters, so a long text with letters gives 1013 and not 1040.
// An empty text passes, also where only digits are allowed.
int CheckRunProg(const RecordCodec& c, const Property& p) {
  const PasswordVariant& v = static_cast<const PasswordCodec&>(c).Variant();
  if (!v.currentLevel) return 1001;
  const std::string text = p.GetText();
  if (text.size() > 8) return 1013;
  if (v.digitsOnly && !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return 1040;
  return 0;
}

// The limits 8 and 20 repeat GetMaxPasswordLength and GetMaxConfirmTextLength and must change with
// them. TimeoutLimit has no upper limit, hence no code for one.
const PropertyRule kPasswordRules[] = {
    {.key = "IOLogin", .check = ValueCheck::DigitalIO},
    {.key = "IOLogout", .check = ValueCheck::DigitalIO},
    {.key = "TimeoutLimit", .check = ValueCheck::Range, .low = 0, .high = INT64_MAX, .lowCode = 1018},
    {.key = "Password", .check = ValueCheck::MaxLength, .high = 8, .highCode = 1013},
    {.key = "ConfirmText", .usage = Usage::If, .usedIf = &Uses<&PasswordVariant::confirmTexts>,
     .check = ValueCheck::MaxLength, .high = 20, .highCode = 1013},
    {.key = "IOCurrentLevel", .usage = Usage::If, .usedIf = &Uses<&PasswordVariant::currentLevel>,
     .check = ValueCheck::AnalogIO},
    {.key = "PasswordRunProg", .usage = Usage::If, .usedIf = &Uses<&PasswordVariant::currentLevel>,
     .check = ValueCheck::Custom, .custom = &CheckRunProg},
};

// An index of -1 stands for a property that is not an array.
constexpr PropertyDefault Text(const char* key, int index = -1) {
  return PropertyDefault{.key = key, .text = "", .arrayIndex = index};
}
// Lists all eight elements of each array, so it has to grow with kLevels. Name has defaults
// although no step of a body carries it.
const PropertyDefault kPasswordDefaults[] = {
    Text("IOLogin"),          Text("IOLogout"),         Text("IOCurrentLevel"),   {.key = "TimeoutLimit", .text = "0"},
    Text("Password", 0),      Text("Password", 1),      Text("Password", 2),      Text("Password", 3),
    Text("Password", 4),      Text("Password", 5),      Text("Password", 6),      Text("Password", 7),
    Text("Name", 0),          Text("Name", 1),          Text("Name", 2),          Text("Name", 3),
    Text("Name", 4),          Text("Name", 5),          Text("Name", 6),          Text("Name", 7),
    Text("ConfirmText", 0),   Text("ConfirmText", 1),   Text("ConfirmText", 2),   Text("ConfirmText", 3),
    Text("ConfirmText", 4),   Text("ConfirmText", 5),   Text("ConfirmText", 6),   Text("ConfirmText", 7),
    Text("PasswordRunProg"),
};

constexpr PasswordVariant kR700V1{.body = kP1, .size = 72};
// Keeps the size of 320 that PasswordVariant gives, as do the variants below.
constexpr PasswordVariant kR300V1{.body = kP2, .defaultsBeforeRead = false, .confirmTexts = true};
constexpr PasswordVariant kR300V1_10{.body = kP3, .defaultsBeforeRead = false, .currentLevel = true,
                                     .confirmTexts = true};
// defaultsBeforeRead is true again: the variant is an object of its own and takes nothing from
// kR300V1_10, although its codec has that one as base.
constexpr PasswordVariant kR700V2{.body = kP4, .currentLevel = true, .confirmTexts = true};
// The one variant that limits PasswordRunProg to digits.
constexpr PasswordVariant kR200V1{.body = kP5, .currentLevel = true, .confirmTexts = true, .digitsOnly = true};

// Holds the rules and defaults for the whole chain; the codecs below differ in their
// PasswordVariant alone.
const CodecDescription kDPasswordCodecR700V1{
    .code = "PW", .rules = kPasswordRules, .defaults = kPasswordDefaults, .family = &kR700V1};
const CodecDescription kDPasswordCodecR300V1{.base = &kDPasswordCodecR700V1, .family = &kR300V1};
const CodecDescription kDPasswordCodecR300V1_10{.base = &kDPasswordCodecR300V1, .family = &kR300V1_10};
const CodecDescription kDPasswordCodecR700V2{.base = &kDPasswordCodecR300V1_10, .family = &kR700V2};
const CodecDescription kDPasswordCodecR200V1{.base = &kDPasswordCodecR300V1_10, .family = &kR200V1};

constexpr BuiltCodecFamily kFamilies[] = {
    {"DPasswordCodecR700V1", &MakeDescribedCodec<kDPasswordCodecR700V1, PasswordCodec>},
    {"DPasswordCodecR300V1", &MakeDescribedCodec<kDPasswordCodecR300V1, PasswordCodec>},
    {"DPasswordCodecR300V1_10", &MakeDescribedCodec<kDPasswordCodecR300V1_10, PasswordCodec>},
    {"DPasswordCodecR700V2", &MakeDescribedCodec<kDPasswordCodecR700V2, PasswordCodec>},
    {"DPasswordCodecR200V1", &MakeDescribedCodec<kDPasswordCodecR200V1, PasswordCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> PasswordCodecFamilies() { return kFamilies; }

// The alarm and alarm group codecs: an alarm as its AO record (with the list
// of its dynamic fields on the terminals that have them), an alarm group as
// its AG record followed by the records of its alarms.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codec/framework/DescribedCodec.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/lists/ListCodecs.h"
#include "codec/lists/MailRecipients.h"
#include "codec/lists/PropertyAccess.h"
#include "comm/TransferFrame.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/Alarm.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IOProperty.h"
#include "model/core/ObjectTypeTable.h"
#include "model/core/Property.h"
#include "model/core/PropertyPlaces.h"
#include "model/core/SizeReference.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// Type ids handed to SizeReference, which uses them to make a fresh object to measure against.
constexpr int kAlarmType = 6;
constexpr int kGroupType = 7;
// The two field types an alarm text may hold. AcceptsDynamicField and GetRecordSize both test for
// this pair, so a further type has to be added in both places.
constexpr int kAnalogField = 56;
constexpr int kDigitalField = 59;

using namespace codecprops;

// ======================================================================
// Alarms

enum class AlarmBody : uint8_t { Q, R1, R2, R3, R4 };
// How GetRecordSize counts. Constant returns constantSize at once. R and S add up what differs
// from a new alarm; R also covers BlockNo and the dynamic fields, and the two treat the text
// differently.
enum class AlarmSize : uint8_t { Constant, R, S };

// What sets one terminal family's alarms apart. The flags steer the property rules through Uses
// and the checks, and also the record body and its size, so switching one changes validation and
// transfer together.
struct AlarmVariant {
  AlarmBody body = AlarmBody::Q;
  AlarmSize size = AlarmSize::Constant;
  int constantSize = 0;
  int maxText = 0;  // 0: the screen's text columns - 2
  bool dynamicFields = false;
  bool groupName = false;
  bool blockNo = false;
  bool falling = false;
  bool remoteAck = false;
  bool mailTo = false;
};

// One class serves all alarm variants; the differences come from Variant(). Write and Read handle
// the record frame and the field list, and leave the fixed fields to WriteBody and ReadFields,
// whose orders must match.
class AlarmCodec : public DescribedCodec, public DAlarmCodecRules {
 public:
  using DescribedCodec::DescribedCodec;
  const AlarmVariant& Variant() const { return GetFamily<AlarmVariant>(); }

  // A fixed limit wins over the screen. Without one, a screen of 40 text columns gives 38, and
  // with no screen information the limit is 0, so CheckAlarmText answers 1013 to any text that is
  // not empty.
  int GetMaxTextLength() const override {
    if (Variant().maxText > 0) return Variant().maxText;
    TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    return screen ? screen->GetTextColumns() - 2 : 0;
  }
  bool AcceptsDynamicField(int typeId) const override {
    return Variant().dynamicFields && (typeId == kAnalogField || typeId == kDigitalField);
  }
  int GetNumberFieldLimit() const override { return 3; }
  std::string GetCode() const override { return {}; }

  bool Write(TransferFrame& frame, DBase& alarm) const override;
  bool Read(TransferFrame& frame, DBase& alarm) const override;
  int GetRecordSize(const DBase& alarm) const override;

 private:
  std::string AlarmText(DBase& alarm) const;
  bool WriteBody(TransferFrame& frame, DBase& alarm) const;
  bool ReadBody(TransferFrame& frame, DBase& alarm) const;
  bool ReadFields(TransferFrame& frame, DBase& alarm) const;
  static void RebuildTextObjects(DBase& alarm);
};

// The first fault found decides the code: too long 1013, empty 1036, unprintable 1040. Length is
// counted in bytes of the stored text, not of the rendered one.
int CheckAlarmText(const RecordCodec& c, const Property& p) {
  const std::string text = p.GetText();
  if (static_cast<int>(text.size()) > static_cast<const AlarmCodec&>(c).GetMaxTextLength()) return 1013;
  if (text.empty()) return 1036;
  return IsPrintable(text) ? 0 : 1040;
}
// An empty name is valid and means no group. Any other name must equal the GroupName of a group in
// the current container; without a container nothing matches and the answer is 1062.
int CheckGroupReference(const RecordCodec& c, const Property& p) {
  if (!static_cast<const AlarmCodec&>(c).Variant().groupName) return 1001;
  const std::string name = p.GetText();
  if (name.empty()) return 0;
  DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
  bool found = false;
  // The walk visits all groups, but once found is true the short circuit keeps further names from
  // being read.
  if (groups)
    groups->ForEachChild([&](const DBase& group) { found = found || Text(group, "GroupName") == name; });
  return found ? 0 : 1062;
}
// Where the variant has no remote acknowledge the answer is 1001 before the value is looked at. A
// property that is not an IOProperty passes, since there is no address to check.
int CheckRemoteAck(const RecordCodec& c, const Property& p) {
  if (!static_cast<const AlarmCodec&>(c).Variant().remoteAck) return 1001;
  auto* io = dynamic_cast<const IOProperty*>(&p);
  return io ? CodecCheckDigitalIO(c, *io) : 0;
}
// As with the group reference, the variant is tested first with 1001; 1072 means that the
// recipients are not all known.
int CheckAlarmMailTo(const RecordCodec& c, const Property& p) {
  if (!static_cast<const AlarmCodec&>(c).Variant().mailTo) return 1001;
  return AreKnownMailRecipients(p.GetText()) ? 0 : 1072;
}
int Valid(const RecordCodec&, const Property&) { return 0; }
int AlwaysValid(const RecordCodec&, const Property&) { return 1001; }

// The flag is a template argument because usedIf takes a plain function pointer, which cannot
// carry a captured flag. Each flag thus gets its own function.
template <bool AlarmVariant::*Flag>
bool Uses(const RecordCodec& c, const Property&) {
  return static_cast<const AlarmCodec&>(c).Variant().*Flag;
}

// In the order of validate-all.
const PropertyRule kAlarmRules[] = {
    {.key = "IOActive", .check = ValueCheck::DigitalIO},
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckAlarmText},
    {.key = "Printer", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "Acknowledge", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "History", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "AckIOReset", .check = ValueCheck::Custom, .custom = &Valid},
    {.key = "IOAck", .check = ValueCheck::DigitalIO},
    {.key = "GroupName", .usage = Usage::If, .usedIf = &Uses<&AlarmVariant::groupName>, .check = ValueCheck::Custom,
     .custom = &CheckGroupReference},
    {.key = "BlockNo", .usage = Usage::If, .usedIf = &Uses<&AlarmVariant::blockNo>, .check = ValueCheck::Custom,
     .custom = &AlwaysValid},
    {.key = "IORemoteAck", .usage = Usage::If, .usedIf = &Uses<&AlarmVariant::remoteAck>,
     .check = ValueCheck::Custom, .custom = &CheckRemoteAck},
    {.key = "MailTo", .usage = Usage::If, .usedIf = &Uses<&AlarmVariant::mailTo>, .check = ValueCheck::Custom,
     .custom = &CheckAlarmMailTo},
    {.key = "AlarmOnFalling", .usage = Usage::If, .usedIf = &Uses<&AlarmVariant::falling>},
};
// ReadBody sets these before reading a record whose empty fields are skipped, and GetRecordSize
// compares against a new alarm that has them. Changing a default therefore changes both what an
// empty field means and which properties count towards the size.
const PropertyDefault kAlarmDefaults[] = {
    {.key = "IOActive", .text = ""},  {.key = "IOAck", .text = ""},      {.key = "Text", .text = ""},
    {.key = "Printer", .text = "0"},  {.key = "Acknowledge", .text = "1"}, {.key = "History", .text = "1"},
    {.key = "AckIOReset", .text = "0"}, {.key = "GroupName", .text = ""}, {.key = "BlockNo", .text = "0"},
    {.key = "AlarmOnFalling", .text = "0"},
};

// Without dynamic fields the stored text goes out as it is, uncut. With them the alarm renders its
// text and the result is cut to the limit: 45 characters under a limit of 38 lose the last 7.
std::string AlarmCodec::AlarmText(DBase& alarm) const {
  if (!Variant().dynamicFields) return Text(alarm, "Text");
  auto* asAlarm = dynamic_cast<DAlarm*>(&alarm);
  std::string text = asAlarm ? asAlarm->RenderText() : Text(alarm, "Text");
  if (static_cast<int>(text.size()) > GetMaxTextLength()) text.resize(static_cast<size_t>(GetMaxTextLength()));
  return text;
}

// Writes the fixed fields in record order. Each chain of && stops at the first write that fails,
// so the caller must treat false as a record left half written. ReadFields reads the same order
// back.
bool AlarmCodec::WriteBody(TransferFrame& frame, DBase& alarm) const {
  const AlarmVariant& v = Variant();
  TerminalModel& m = GetOwner();
  // A missing property, or one that is not an IOProperty, gives an empty text instead of ending
  // the chain, so the fields after it are still written.
  auto io = [&](const char* key) {
    auto* p = dynamic_cast<IOProperty*>(Prop(alarm, key));
    return p ? FormatIOForTerminal(m, *p) : std::string();
  };
  // The numbered bodies carry flags as 1 or 0, whereas body Q carries them as text through yn. Any
  // value other than 0 counts as set.
  auto flag = [&](const char* key) { return frame.WriteShort(Number(alarm, key) != 0 ? 1 : 0); };
  auto yn = [&](const char* key) { return frame.WriteText(FlagToYN(Number(alarm, key))); };
  switch (v.body) {
    case AlarmBody::Q:
      return frame.WriteText(io("IOActive")) && yn("Printer") && yn("AckIOReset") &&
             frame.WriteText(Text(alarm, "Text")) && frame.WriteText(io("IOAck")) && yn("History") &&
             yn("Acknowledge");
    case AlarmBody::R1:
    case AlarmBody::R2:
      // AckIOReset goes out as 4 or 0 here, not as 1 or 0. ReadFields turns any value other than 0
      // into 1, so a 4 comes back as a set flag.
      if (!(frame.WriteText(io("IOActive")) && flag("Printer") && flag("Acknowledge") && flag("History") &&
            frame.WriteText(io("IOAck")) && frame.WriteShort(Number(alarm, "AckIOReset") ? 4 : 0) &&
            frame.WriteText(AlarmText(alarm))))
        return false;
      // R2 is R1 with BlockNo added at the end.
      return v.body == AlarmBody::R1 || frame.WriteShort(static_cast<int32_t>(Number(alarm, "BlockNo")));
    case AlarmBody::R3:
    case AlarmBody::R4: {
      // The falling edge has no field of its own: it travels as an R behind the start address, so
      // M10 becomes M10R. ReadFields takes it off again.
      std::string start = io("IOActive");
      if (v.falling && Number(alarm, "AlarmOnFalling")) start += "R";
      // The acknowledge address and its reset are written together by one helper, which needs both
      // objects. If either is missing the record fails, unlike a missing address in io.
      auto* ack = dynamic_cast<IOProperty*>(Prop(alarm, "IOAck"));
      Property* reset = Prop(alarm, "AckIOReset");
      if (!(frame.WriteText(start) && flag("Printer") && flag("Acknowledge") && flag("History") && ack && reset &&
            WriteIOWithReset(frame, m, *ack, *reset) && frame.WriteText(AlarmText(alarm))))
        return false;
      // After the text, R4 has BlockNo and then the remote acknowledge address; R3 goes straight
      // to the address. MailTo comes last, and just for an R4 variant that has it.
      if (v.body == AlarmBody::R4 && !frame.WriteShort(static_cast<int32_t>(Number(alarm, "BlockNo")))) return false;
      if (!frame.WriteText(io("IORemoteAck"))) return false;
      return v.body == AlarmBody::R3 || !v.mailTo || frame.WriteText(Text(alarm, "MailTo"));
    }
  }
  // Reached just for a body value outside the enumerators, since each case above returns.
  return false;
}

// Body Q ends its record with the size. The other bodies end with 0, or go on with a list of
// dynamic fields where the variant has them.
bool AlarmCodec::Write(TransferFrame& frame, DBase& alarm) const {
  const AlarmVariant& v = Variant();
  if (v.body == AlarmBody::Q) {
    frame.BeginRecord(RecordKind::AO);
    return WriteBody(frame, alarm) && frame.EndRecord(static_cast<uint32_t>(GetRecordSize(alarm)), false);
  }
  // The kind and number of the record sent before are taken ahead of BeginRecord, because they
  // describe that record and a new one is about to start.
  const bool follows = frame.GetSendKind() == RecordKind::AO;
  const int32_t previous = frame.GetRecordNumber(TransferFrame::RecordSide::Send);
  frame.BeginRecord(RecordKind::AO);
  // Consecutive alarms carry consecutive record numbers.
  if (!v.dynamicFields && follows) frame.SetRecordNumber(previous + 1);
  if (!WriteBody(frame, alarm)) return false;
  // Without dynamic fields the record is complete after its body. The others leave it open for the
  // list writer, whose End closes this branch.
  if (!v.dynamicFields) return frame.EndRecord(0, false);
  RecordListWriter list(frame);
  if (!list.Begin()) return false;
  auto* fields = dynamic_cast<DContainer*>(&alarm);
  // The children are gathered first and sent afterwards, so no sending happens inside the
  // container's walk.
  std::vector<DBase*> children;
  if (fields) fields->ForEachChild([&](const DBase& c) { children.push_back(const_cast<DBase*>(&c)); });
  for (DBase* child : children) {
    auto* tx = dynamic_cast<DTxObject*>(child);
    // Static pieces are left out because their characters are already in the text that WriteBody
    // sent.
    if (tx && tx->IsStatic()) continue;
    if (!list.AddObject(*child, {}, [&](TransferFrame& f) { return child->SendRecord(f); })) return false;
    RecordCodec* codec = GetOwner().GetCodecForType(child->GetTypeId());
    // Only the fields are counted here; the alarm's own size is added by AlarmGroupCodec::Write
    // once the alarm is sent. The clamp matters because a size of -1 cast to uint32_t would become
    // 4294967295.
    if (codec) frame.AddDoneBytes(static_cast<uint32_t>(std::max(0, codec->GetRecordSize(*child))));
  }
  return list.End();
}

// Reads the fixed fields in the order WriteBody puts them. False means a field could not be read
// or a needed property is missing; the fields stored up to then stay in the alarm.
bool AlarmCodec::ReadFields(TransferFrame& frame, DBase& alarm) const {
  const AlarmVariant& v = Variant();
  // Body Q stores an empty text as a real value. For the other bodies an empty field leaves the
  // property alone, so the default set by ReadBody stands.
  const bool storeEmpty = v.body == AlarmBody::Q;
  // Each read answers false when the record ends before the field.
  auto text = [&](const char* key, bool address = false) {
    std::string value;
    if (!frame.ReadText(value)) return false;
    if (storeEmpty || !frame.LastFieldEmpty()) SetText(alarm, key, address ? ParseIOFromTerminal(value) : value);
    return true;
  };
  // With asFlag any number other than 0 is stored as 1, which is what makes the 4 of AckIOReset
  // work. BlockNo passes false and keeps its number.
  auto number = [&](const char* key, bool asFlag) {
    int32_t value = 0;
    if (!frame.ReadLong(value)) return false;
    if (!frame.LastFieldEmpty()) SetNumber(alarm, key, asFlag ? (value != 0 ? 1 : 0) : value);
    return true;
  };
  // Stores a value even for an empty field. Body Q, its one user, gets no defaults beforehand, so
  // the flag has to be set from the record.
  auto yn = [&](const char* key) {
    std::string value;
    if (!frame.ReadText(value)) return false;
    SetNumber(alarm, key, YNToBool(value) ? 1 : 0);
    return true;
  };
  switch (v.body) {
    case AlarmBody::Q:
      return text("IOActive", true) && yn("Printer") && yn("AckIOReset") && text("Text") && text("IOAck", true) &&
             yn("History") && yn("Acknowledge");
    case AlarmBody::R1:
    case AlarmBody::R2:
      if (!(text("IOActive", true) && number("Printer", true) && number("Acknowledge", true) &&
            number("History", true) && text("IOAck", true) && number("AckIOReset", true) && text("Text")))
        return false;
      return v.body == AlarmBody::R1 || number("BlockNo", false);
    case AlarmBody::R3:
    case AlarmBody::R4: {
      std::string start;
      if (!frame.ReadText(start)) return false;
      // M10R gives the address M10 with AlarmOnFalling 1, and M10 gives 0. The R must come off
      // before the address is parsed. A variant without falling leaves the text whole, and an
      // empty field leaves both properties at their defaults.
      if (!frame.LastFieldEmpty()) {
        if (v.falling) {
          const bool onFalling = !start.empty() && start.back() == 'R';
          if (onFalling) start.pop_back();
          SetNumber(alarm, "AlarmOnFalling", onFalling ? 1 : 0);
        }
        SetText(alarm, "IOActive", ParseIOFromTerminal(start));
      }
      if (!(number("Printer", true) && number("Acknowledge", true) && number("History", true))) return false;
      // The counterpart of WriteIOWithReset: one helper fills both properties, so both must exist
      // before the frame is read any further.
      auto* ack = dynamic_cast<IOProperty*>(Prop(alarm, "IOAck"));
      Property* reset = Prop(alarm, "AckIOReset");
      if (!ack || !reset || !ReadIOWithReset(frame, GetOwner(), *ack, *reset) || !text("Text")) return false;
      if (v.body == AlarmBody::R4 && !number("BlockNo", false)) return false;
      if (!text("IORemoteAck", true)) return false;
      return v.body == AlarmBody::R3 || !v.mailTo || text("MailTo");
    }
  }
  return false;
}

// Defaults come first because ReadFields passes over empty fields; set afterwards they would wipe
// out what was read. Body Q needs none, as it stores each of its fields.
bool AlarmCodec::ReadBody(TransferFrame& frame, DBase& alarm) const {
  if (Variant().body != AlarmBody::Q) SetDefaults(alarm);
  if (!ReadFields(frame, alarm)) return false;
  // No field of the alarm record holds the group's name, so it is taken from the group the frame
  // currently stands in. The alarm must therefore be read while that group is current.
  if (Variant().groupName) SetText(alarm, "GroupName", frame.GetCurrentAlarmGroupName());
  return true;
}

// The text objects become static strings of Text: each "#" with the "-"
// after it (a field's place), and every other run of characters.
void AlarmCodec::RebuildTextObjects(DBase& alarm) {
  // An alarm that is no container has no text objects to rebuild. In one that is, the old objects
  // go first, so reading twice does not double the pieces.
  auto* objects = dynamic_cast<DContainer*>(&alarm);
  if (!objects) return;
  objects->DeleteAll();
  const std::string text = Text(alarm, "Text");
  size_t at = 0;
  while (at < text.size()) {
    // Starting one past at makes each piece at least one character long, so the loop moves on even
    // for a lone "#". Two fields side by side stay apart: "##--" gives "#" and "#--".
    size_t end = at + 1;
    if (text[at] == '#') {
      while (end < text.size() && text[end] == '-') ++end;
    } else {
      while (end < text.size() && text[end] != '#') ++end;
    }
    // The offset in the text becomes the column. "Temp #--- C" gives "Temp " at 0, "#---" at 5 and
    // " C" at 9; Read later uses the 5 to place the field that belongs there.
    auto piece = std::make_unique<DTxStaticString>(text.substr(at, end - at), 0, static_cast<uint32_t>(at));
    // The container owns the piece once AddTail succeeds. If it fails, the unique_ptr still holds
    // the piece and deletes it.
    if (objects->AddTail(piece.get())) piece.release();
    at = end;
  }
}

// Reads the body and splits its text into pieces, then puts each received field where a "#" piece
// stands. The order is needed: without the pieces there would be no placeholder to replace.
bool AlarmCodec::Read(TransferFrame& frame, DBase& alarm) const {
  const AlarmVariant& v = Variant();
  TerminalModel& m = GetOwner();
  // With dynamic fields an alarm can go on in further records. Those have a number other than 0
  // and bring more fields but no body, so reading the body again would spoil the alarm.
  const bool first = frame.GetRecordNumber(TransferFrame::RecordSide::Receive) == 0 || !v.dynamicFields;
  if (first) {
    if (!ReadBody(frame, alarm)) {
      frame.SetStatus(TransferStatus::MemoryAllocFailed);
      return false;
    }
    if (v.body != AlarmBody::Q) frame.SkipToListStart();
    RebuildTextObjects(alarm);
    // Counted while the alarm holds nothing but static pieces. The fields add their own sizes as
    // they are placed below, so nothing is counted twice.
    frame.AddDoneBytes(static_cast<uint32_t>(std::max(0, GetRecordSize(alarm))));
  }
  if (!v.dynamicFields) return true;
  auto* objects = dynamic_cast<DContainer*>(&alarm);
  if (!objects) return true;
  char code[81];
  // Each round handles one field: its code, its object, its data, and then the skip to the next
  // marker. The loop ends when no further code can be read.
  while (frame.ReadField(code, sizeof code)) {
    std::unique_ptr<DBase> field = m.CreateObjectForMnemonic(code);
    if (!field) {
      // A known code without an object means that making it failed, which ends the transfer. An
      // unknown code is just counted as skipped, and reading goes on with the next field.
      if (m.GetTypeIdFromMnemonic(code) != 0) {
        frame.SetStatus(TransferStatus::MemoryAllocFailed);
        return false;
      }
      frame.CountSkippedObject();
    } else if (field->ReceiveRecord(frame)) {
      // The field takes the place of the first placeholder.
      DContainer::Position pos;
      DTxObject* placeholder = nullptr;
      // Finds the first static piece that starts with "#". Earlier fields have already replaced
      // theirs, so the fields fill the places from left to right in the order received.
      for (DBase* child = objects->GetFirstChild(pos); child && !placeholder; child = objects->GetNextChild(pos)) {
        auto* tx = dynamic_cast<DTxObject*>(child);
        std::string chars;
        // The comma operator fills chars before it is tested, and the test for empty guards the
        // access to its first character.
        if (tx && tx->IsStaticString() && (tx->GetCharacters(chars), !chars.empty() && chars[0] == '#'))
          placeholder = tx;
      }
      if (placeholder) {
        auto* tx = dynamic_cast<DTxObject*>(field.get());
        if (tx) {
          // The field takes over the column of the placeholder, which the sort at the end relies
          // on. The row is 0, as an alarm text is a single line.
          tx->SetRowOrX(0);
          tx->SetColOrY(placeholder->GetColOrY());
        }
        RecordCodec* codec = m.GetCodecForType(field->GetTypeId());
        // The size is taken before the insertion, while the unique_ptr still points to the field;
        // after release() it would be null.
        const uint32_t size = codec ? static_cast<uint32_t>(std::max(0, codec->GetRecordSize(*field))) : 0;
        const DContainer::Position where = objects->FindPosition(placeholder);
        // The field goes in behind the placeholder before that is deleted, so the position stays
        // valid for the insertion. If the insertion fails, the placeholder stays, the field is
        // freed and it counts as skipped.
        if (objects->InsertAfter(where, field.get())) {
          field.release();
          objects->DeleteAt(where);
          frame.AddDoneBytes(size);
        } else {
          frame.CountSkippedObject();
        }
      }
    }
    // Also reached for unknown codes and for fields that failed to read, so that the next round
    // starts at a new field and not within the data of this one.
    frame.SkipPastMarker();
  }
  // Puts the pieces in column order. Columns 5 and 9 give -4, so the first stays in front; objects
  // that are not DTxObject compare as equal to anything.
  objects->Sort([](const DBase* a, const DBase* b) {
    auto* x = dynamic_cast<const DTxObject*>(a);
    auto* y = dynamic_cast<const DTxObject*>(b);
    return x && y ? static_cast<int>(x->Col().Get()) - static_cast<int>(y->Col().Get()) : 0;
  });
  return true;
}

// Adds up what a record holds beyond a new alarm. With an address size of 4, a changed IOActive, a
// text of 20 characters and a changed Printer, it is 1 + 5 + 23 + 2 = 31 before the object header,
// type and final byte.
int AlarmCodec::GetRecordSize(const DBase& alarm) const {
  const AlarmVariant& v = Variant();
  if (v.size == AlarmSize::Constant) return v.constantSize;
  TerminalModel& m = GetOwner();
  // The new alarm to compare with. If none can be made, the alarm is compared with itself, so no
  // keyword counts as changed and the fixed parts, the text and the fields remain.
  const SizeReference fresh(this, kAlarmType, SizeDefaults::CodecDefaults, [this](DBase& made) { SetDefaults(made); });
  const DBase& reference = fresh.get() ? *fresh.get() : alarm;
  // The keywords a record carries where they differ from a new alarm; the
  // new alarm's side is found once for a count.
  enum SizeKey { kIOActive, kIOAck, kIORemoteAck, kPrinter, kAcknowledge, kHistory, kAckIOReset, kFalling, kBlockNo };
  static constexpr const char* kSizeKeys[] = {"IOActive", "IOAck",      "IORemoteAck",    "Printer", "Acknowledge",
                                              "History",  "AckIOReset", "AlarmOnFalling", "BlockNo"};
  // Stays empty: it just gives the reference below something to bind to when there is no new
  // alarm. In that case differs does not index it.
  std::vector<const Property*> own;
  const std::vector<const Property*>& initials =
      fresh.get() ? fresh.PropertiesOf(kSizeKeys, std::size(kSizeKeys),
                                       [&](size_t i) { return Prop(reference, kSizeKeys[i]); })
                  : own;
  // The alarm's side by the places its class keeps the keywords at.
  DBase& self = const_cast<DBase&>(alarm);
  const KeywordPlaces& mine = PlacesOfKeywords(self, kSizeKeys, std::size(kSizeKeys),
                                               [](size_t i) { return KeywordPlaces::Keyword{kSizeKeys[i]}; });
  // Compares one keyword with the new alarm's value, or with the reference's property when no new
  // alarm was made.
  auto differs = [&](SizeKey key) {
    const Property* initial = fresh.get() ? initials[key] : Prop(reference, kSizeKeys[key]);
    return PropertyDiffers(mine.Find(self, key), initial);
  };
  int size = 1;
  for (const SizeKey io : {kIOActive, kIOAck})
    if (differs(io)) size += m.GetIORefSize() + 1;
  if (v.remoteAck && differs(kIORemoteAck)) size += m.GetIORefSize() + 1;
  const std::string text = Text(alarm, "Text");
  // R counts the text just when rendering leaves it as stored, so a text changed or cut by
  // rendering adds nothing here. An empty text still adds 3 under R but nothing under S.
  if (v.size == AlarmSize::R) {
    const std::string rendered = AlarmText(const_cast<DBase&>(alarm));
    if (rendered == text) size += static_cast<int>(rendered.size()) + 3;
  } else if (!text.empty()) {
    size += static_cast<int>(text.size()) + 3;
  }
  for (const SizeKey flag : {kPrinter, kAcknowledge, kHistory, kAckIOReset})
    if (differs(flag)) size += 2;
  if (v.falling && differs(kFalling)) size += 2;
  // BlockNo and the fields belong to R alone. Static pieces are passed over by type, since their
  // characters are part of the text.
  if (v.size == AlarmSize::R) {
    if (v.blockNo && differs(kBlockNo)) size += 3;
    if (auto* objects = CachedCast<const DContainer>(&alarm))
      objects->ForEachChild([&](const DBase& child) {
        const int type = child.GetTypeId();
        if (type != kAnalogField && type != kDigitalField) return;
        if (RecordCodec* codec = m.GetCodecForType(type)) size += codec->GetRecordSize(child);
      });
  }
  // The fixed cost of an object on this terminal, added whatever the alarm holds.
  return size + m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
}

// clang-format off
constexpr AlarmVariant kQOV50_230{.body = AlarmBody::Q, .constantSize = 33, .maxText = 18};
// Body Q has a fixed size, so the text limit has no effect on the count: 39 bytes whether the text
// has 1 character or 27.
constexpr AlarmVariant kQOV90_100{.body = AlarmBody::Q, .constantSize = 39, .maxText = 27};
// Values left out keep the defaults of AlarmVariant, and the designated initializers must follow
// the order in which its members are declared.
constexpr AlarmVariant kR700V1{.body = AlarmBody::R1, .size = AlarmSize::R, .maxText = 38, .dynamicFields = true,
                               .groupName = true};
constexpr AlarmVariant kR300V1_10{.body = AlarmBody::R2, .size = AlarmSize::R, .maxText = 38, .dynamicFields = true,
                                  .groupName = true, .blockNo = true};
// Differs from kR300V1_10 in the text limit alone, 78 against 38.
constexpr AlarmVariant kR900V1{.body = AlarmBody::R2, .size = AlarmSize::R, .maxText = 78, .dynamicFields = true,
                               .groupName = true, .blockNo = true};
constexpr AlarmVariant kR700V4{.body = AlarmBody::R4, .size = AlarmSize::R, .maxText = 38, .dynamicFields = true,
                               .groupName = true, .blockNo = true, .falling = true, .remoteAck = true};
// A variant takes nothing over from another: this one repeats all of kR700V4 and adds mailTo. A
// change meant for both has to be made in both.
constexpr AlarmVariant kR700V5{.body = AlarmBody::R4, .size = AlarmSize::R, .maxText = 38, .dynamicFields = true,
                               .groupName = true, .blockNo = true, .falling = true, .remoteAck = true, .mailTo = true};
constexpr AlarmVariant kR900V4{.body = AlarmBody::R4, .size = AlarmSize::R, .maxText = 78, .dynamicFields = true,
                               .groupName = true, .blockNo = true, .falling = true, .remoteAck = true};
constexpr AlarmVariant kR900V5{.body = AlarmBody::R4, .size = AlarmSize::R, .maxText = 78, .dynamicFields = true,
                               .groupName = true, .blockNo = true, .falling = true, .remoteAck = true, .mailTo = true};
// No maxText, so the limit follows the screen, and no dynamic fields, so the text is sent as
// stored and consecutive alarms number their records on.
constexpr AlarmVariant kR200V1{.body = AlarmBody::R1, .size = AlarmSize::S};
// Without falling, a trailing R on the start address is left in place when read; kR200V4 differs
// from this variant in that one flag.
constexpr AlarmVariant kKELVRA20V1{.body = AlarmBody::R3, .size = AlarmSize::S, .remoteAck = true};
constexpr AlarmVariant kR200V4{.body = AlarmBody::R3, .size = AlarmSize::S, .falling = true, .remoteAck = true};

const CodecDescription kDAlarmCodecQOV50_230{.code = "", .rules = kAlarmRules, .defaults = kAlarmDefaults,
                                             .family = &kQOV50_230};
// From here on a description names just its base and its own variant. The code, rules and defaults
// are spelled out once, in the description at the root of the chain.
const CodecDescription kDAlarmCodecQOV90_100{.base = &kDAlarmCodecQOV50_230, .family = &kQOV90_100};
const CodecDescription kDAlarmCodecR700V1{.base = &kDAlarmCodecQOV50_230, .family = &kR700V1};
const CodecDescription kDAlarmCodecR300V1_10{.base = &kDAlarmCodecR700V1, .family = &kR300V1_10};
const CodecDescription kDAlarmCodecR900V1{.base = &kDAlarmCodecR300V1_10, .family = &kR900V1};
const CodecDescription kDAlarmCodecR700V4{.base = &kDAlarmCodecR300V1_10, .family = &kR700V4};
const CodecDescription kDAlarmCodecR700V5{.base = &kDAlarmCodecR700V4, .family = &kR700V5};
const CodecDescription kDAlarmCodecR900V4{.base = &kDAlarmCodecR700V4, .family = &kR900V4};
const CodecDescription kDAlarmCodecR900V5{.base = &kDAlarmCodecR900V4, .family = &kR900V5};
const CodecDescription kDAlarmCodecR200V1{.base = &kDAlarmCodecR700V1, .family = &kR200V1};
const CodecDescription kDAlarmCodecKELVRA20V1{.base = &kDAlarmCodecR200V1, .family = &kKELVRA20V1};
const CodecDescription kDAlarmCodecR200V4{.base = &kDAlarmCodecR200V1, .family = &kR200V4};
// clang-format on

// ======================================================================
// Alarm groups

struct GroupVariant {
  // The largest number of groups, handed out through GetMaxGroupCount.
  int maxGroups = 16;
  bool fixedSize = false;  // the size scale x 32 + 44 whatever the group holds
};

// Used for counting sizes, where the order does not matter. The order of the colors in the record
// is that of kGroupFields, which puts each foreground first.
constexpr const char* kGroupColors[] = {"ActiveBgColor", "ActiveFgColor", "AckBgColor", "AckFgColor",
                                        "InactiveBgColor", "InactiveFgColor", "NormalBgColor", "NormalFgColor"};

// The fields of a group come from the description, so the base class writes its record. What is
// added here is the sending of the member alarms and the size.
class AlarmGroupCodec : public DescribedCodec, public DAlarmGroupCodecRules {
 public:
  using DescribedCodec::DescribedCodec;
  const GroupVariant& Variant() const { return GetFamily<GroupVariant>(); }

  int GetMaxGroupCount() const override { return Variant().maxGroups; }
  // CheckGroupName has the same 8 written out, so both must change together. GetRecordSize uses
  // this one.
  int GetMaxNameLength() const override { return 8; }

  // The group's record, then the records of its alarms.
  bool Write(TransferFrame& frame, DBase& group) const override {
    if (!DescribedCodec::Write(frame, group)) return false;
    // Without a container of alarms the group's record alone is a complete result.
    DAlarmContainer* alarms = GetCurrentAlarmContainer();
    if (!alarms) return true;
    const std::string name = Text(group, "GroupName");
    std::vector<DBase*> members;
    // Membership is by name: an alarm belongs to the group when its GroupName is exactly the same
    // text. The members are gathered first and sent after the walk.
    alarms->ForEachChild([&](const DBase& alarm) {
      if (Text(alarm, "GroupName") == name) members.push_back(const_cast<DBase*>(&alarm));
    });
    for (DBase* alarm : members) {
      // The first alarm that fails ends the group; those already sent stay in the frame. Bytes are
      // counted just for alarms that went out.
      if (!alarm->SendRecord(frame)) return false;
      frame.AddDoneBytes(static_cast<uint32_t>(std::max(0, alarm->GetSize())));
    }
    return true;
  }

  int GetRecordSize(const DBase& group) const override {
    TerminalModel& m = GetOwner();
    // A size scale of 1 gives 76 and a scale of 2 gives 108, with no look at the group's content.
    if (Variant().fixedSize) return static_cast<int>(m.GetSizeScale() * 32 + 44);
    const SizeReference fresh(this, kGroupType, SizeDefaults::CodecDefaults,
                              [this](DBase& made) { SetDefaults(made); });
    // Without a new group to compare with, the group stands in for it, so no address or color
    // counts as changed.
    const DBase& reference = fresh.get() ? *fresh.get() : group;
    int size = m.GetSetupTableCount1() + m.GetSetupTableCount2() + m.GetSetupTableCount3() + 1;
    // A name other than the default costs a full 8 + 2 = 10, however short it is. The literal must
    // match the GroupName in kGroupDefaults, or new groups would be counted as renamed.
    if (Text(group, "GroupName") != "DEFAULT") size += GetMaxNameLength() + 2;
    for (const char* io : {"IOActive", "IOUnAck", "IOGrpAck"})
      if (Differs(group, reference, io)) size += m.GetIORefSize() + 1;
    if (m.HasColors())
      for (const char* color : kGroupColors)
        if (Differs(group, reference, color)) size += m.GetColorSize() + 1;
    return size + m.GetObjectHeaderSize() + m.GetObjectTypeSize() + 1;
  }
};

// Length is tested first, then empty, then the characters. BOILERROOM has 10 and gives 1013,
// TANK.1 gives 1040 for the dot, and PUMPS passes. The cast keeps bytes from 128 up from counting
// as negative, and so as below 32.
int CheckGroupName(const RecordCodec&, const Property& p) {
  const std::string name = p.GetText();
  if (name.size() > 8) return 1013;
  if (name.empty()) return 1036;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == '.' || c == '\\') return 1040;
  return 0;
}
// The same question in two signatures: HasColors fits the usedIf of a rule, WithColors the present
// of a record field.
bool HasColors(const RecordCodec& c, const Property&) { return c.GetOwner().HasColors(); }
bool WithColors(const RecordCodec& c, const DBase&) { return c.GetOwner().HasColors(); }

// The order is the order in the record. Without colors the eight color fields drop out and
// GroupName follows IOGrpAck directly, as the fourth field.
const RecordFieldDesc kGroupFields[] = {
    {.key = "IOActive", .kind = FieldKind::IOAddress},
    {.key = "IOUnAck", .kind = FieldKind::IOAddress},
    {.key = "IOGrpAck", .kind = FieldKind::IOAddress},
    {.key = "ActiveFgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "ActiveBgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "AckFgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "AckBgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "InactiveFgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "InactiveBgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "NormalFgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "NormalBgColor", .kind = FieldKind::Dword, .present = &WithColors},
    {.key = "GroupName", .kind = FieldKind::Text},
};
// The color rules depend on the same model property as the color fields, so a terminal without
// colors neither checks nor transfers them.
const PropertyRule kGroupRules[] = {
    {.key = "IOActive", .check = ValueCheck::DigitalIO},
    {.key = "IOUnAck", .check = ValueCheck::DigitalIO},
    {.key = "IOGrpAck", .check = ValueCheck::DigitalIO},
    {.key = "ActiveBgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "ActiveFgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "AckBgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "AckFgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "InactiveBgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "InactiveFgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "NormalBgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "NormalFgColor", .usage = Usage::If, .usedIf = &HasColors, .check = ValueCheck::Color},
    {.key = "GroupName", .check = ValueCheck::Custom, .custom = &CheckGroupName},
};

// The color is a template argument so that each default is a plain function for fromModel. On a
// model without colors all eight defaults become 65535.
template <int Color>
int GroupColor(const TerminalModel& m) {
  return m.HasColors() ? Color : 65535;
}
const PropertyDefault kGroupDefaults[] = {
    {.key = "IOActive", .text = ""},
    {.key = "IOUnAck", .text = ""},
    {.key = "IOGrpAck", .text = ""},
    {.key = "ActiveFgColor", .fromModel = &GroupColor<15>},
    {.key = "ActiveBgColor", .fromModel = &GroupColor<4>},
    {.key = "AckFgColor", .fromModel = &GroupColor<14>},
    {.key = "AckBgColor", .fromModel = &GroupColor<4>},
    {.key = "InactiveFgColor", .fromModel = &GroupColor<14>},
    {.key = "InactiveBgColor", .fromModel = &GroupColor<3>},
    {.key = "NormalFgColor", .fromModel = &GroupColor<0>},
    {.key = "NormalBgColor", .fromModel = &GroupColor<3>},
    {.key = "GroupName", .text = "DEFAULT"},
};

constexpr GroupVariant kGroupR700V1{.maxGroups = 16};
constexpr GroupVariant kGroupR710V1_10{.maxGroups = 5};
constexpr GroupVariant kGroupR910V4{.maxGroups = 11};
// The one group variant with a fixed size; the other three are counted from their content.
constexpr GroupVariant kGroupR300V1{.maxGroups = 4, .fixedSize = true};

// Empty fields are not stored on reading and the defaults are set beforehand, so an empty field
// ends up with its default, as in the alarm bodies other than Q.
const CodecDescription kDAlarmGroupCodecR700V1{.code = "AG",
                                               .form = RecordForm::OwnRecord,
                                               .recordKind = RecordKind::AG,
                                               .readStatus = TransferStatus::AlarmGroup,
                                               .itemKey = "GroupName",
                                               .fields = kGroupFields,
                                               .readPolicy = ReadPolicy::StoreNonEmpty,
                                               .defaultsBeforeRead = 1,
                                               .rules = kGroupRules,
                                               .defaults = kGroupDefaults,
                                               .family = &kGroupR700V1};
// The derived group descriptions change the variant alone, that is the group limit and, for
// kGroupR300V1, the way of counting.
const CodecDescription kDAlarmGroupCodecR710V1_10{.base = &kDAlarmGroupCodecR700V1, .family = &kGroupR710V1_10};
const CodecDescription kDAlarmGroupCodecR910V4{.base = &kDAlarmGroupCodecR700V1, .family = &kGroupR910V4};
const CodecDescription kDAlarmGroupCodecR300V1{.base = &kDAlarmGroupCodecR700V1, .family = &kGroupR300V1};

// Pairs each family name with the function that builds its codec. A description without a row here
// is not handed out by AlarmCodecFamilies, and a row must name the class that fits its variant, as
// GetFamily casts to the type asked for.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DAlarmCodecQOV50_230", &MakeDescribedCodec<kDAlarmCodecQOV50_230, AlarmCodec>},
    {"DAlarmCodecQOV90_100", &MakeDescribedCodec<kDAlarmCodecQOV90_100, AlarmCodec>},
    {"DAlarmCodecR700V1", &MakeDescribedCodec<kDAlarmCodecR700V1, AlarmCodec>},
    {"DAlarmCodecR300V1_10", &MakeDescribedCodec<kDAlarmCodecR300V1_10, AlarmCodec>},
    {"DAlarmCodecR900V1", &MakeDescribedCodec<kDAlarmCodecR900V1, AlarmCodec>},
    {"DAlarmCodecR700V4", &MakeDescribedCodec<kDAlarmCodecR700V4, AlarmCodec>},
    {"DAlarmCodecR700V5", &MakeDescribedCodec<kDAlarmCodecR700V5, AlarmCodec>},
    {"DAlarmCodecR900V4", &MakeDescribedCodec<kDAlarmCodecR900V4, AlarmCodec>},
    {"DAlarmCodecR900V5", &MakeDescribedCodec<kDAlarmCodecR900V5, AlarmCodec>},
    {"DAlarmCodecR200V1", &MakeDescribedCodec<kDAlarmCodecR200V1, AlarmCodec>},
    {"DAlarmCodecKELVRA20V1", &MakeDescribedCodec<kDAlarmCodecKELVRA20V1, AlarmCodec>},
    {"DAlarmCodecR200V4", &MakeDescribedCodec<kDAlarmCodecR200V4, AlarmCodec>},
    {"DAlarmGroupCodecR700V1", &MakeDescribedCodec<kDAlarmGroupCodecR700V1, AlarmGroupCodec>},
    {"DAlarmGroupCodecR710V1_10", &MakeDescribedCodec<kDAlarmGroupCodecR710V1_10, AlarmGroupCodec>},
    {"DAlarmGroupCodecR910V4", &MakeDescribedCodec<kDAlarmGroupCodecR910V4, AlarmGroupCodec>},
    {"DAlarmGroupCodecR300V1", &MakeDescribedCodec<kDAlarmGroupCodecR300V1, AlarmGroupCodec>},
};

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
std::span<const BuiltCodecFamily> AlarmCodecFamilies() { return kFamilies; }

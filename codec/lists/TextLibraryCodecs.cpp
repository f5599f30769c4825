// The message library codecs: a table as its TL records (header, messages,
// list end) and a message as an entry of them.

#include <cstdio>
#include <string>

#include "codec/framework/DescribedCodec.h"
#include "codec/lists/ListCodecs.h"
#include "comm/TransferFrame.h"
#include "model/contents/TextLibrary.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/models/TerminalModel.h"

namespace {

// The one setting in which the two generations differ. Rules get at it through the family pointer
// of the codec's description.
struct LibraryVariant {
  int maxLength = 40;  // 0: the screen's text columns
};

// A fixed limit wins; otherwise the limit follows the owner's screen. Without screen information
// it is 0, so a text of even one character is then too long. The cast requires a described codec
// whose family is a LibraryVariant.
int MaxLength(const RecordCodec& codec) {
  const int fixed = static_cast<const DescribedCodec&>(codec).GetFamily<LibraryVariant>().maxLength;
  if (fixed > 0) return fixed;
  TerminalScreenInfo* screen = codec.GetOwner().GetScreenInfo();
  return screen ? screen->GetTextColumns() : 0;
}

// Length is tested before content, so a text that is both too long and holds control characters
// gives 1013. An empty text passes. With a limit of 40, 41 bytes give 1013 and a tab (9) within
// the limit gives 1040.
int CheckLibraryText(const RecordCodec& c, const Property& p) {
  const std::string text = p.GetText();
  if (static_cast<int>(text.size()) > MaxLength(c)) return 1013;
  // Without the cast, bytes from 128 up would be negative where char is signed and would be
  // refused as control characters.
  for (char ch : text)
    if (static_cast<unsigned char>(ch) < 32) return 1040;
  return 0;
}

int ObjectConstants(const RecordCodec& c) {
  return c.GetOwner().GetObjectHeaderSize() + c.GetOwner().GetObjectTypeSize() + 1;
}

// A text of 10 bytes counts 16 plus the object constants; a message without the property counts as
// an empty text. The table's Write uses the same sum for its progress.
int TextSize(const RecordCodec& c, const DBase& message) {
  const Property* text = FindObjectProperty(message, "Text");
  return static_cast<int>(text ? text->GetText().size() : 0) + 6 + ObjectConstants(c);
}
// Counts the table alone. Its messages are counted one by one through TextSize.
int TableSize(const RecordCodec& c, const DBase& table) {
  TerminalModel& m = c.GetOwner();
  const Property* name = FindObjectProperty(table, "Descr");
  return m.GetSetupTableCount1() + m.GetSetupTableCount2() + m.GetSetupTableCount3() + 6 +
         static_cast<int>(name ? name->GetText().size() : 0) + ObjectConstants(c);
}

// A message: its number (which it must have) and its text.
class TextCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;
  bool Read(TransferFrame& frame, DBase& message) const override {
    uint32_t number = 0;
    // The number can be read successfully and still be empty, hence the second test. The false
    // ends the message list in TableCodec::Read.
    if (!frame.ReadDword(number) || frame.LastFieldEmpty()) return false;
    if (Property* no = FindObjectProperty(message, "No")) SetPropertyNumber(*no, number);
    std::string text;
    // A text that cannot be read is no failure: the message stays with its number and the text it
    // had.
    if (frame.ReadText(text))
      if (Property* p = FindObjectProperty(message, "Text")) p->SetAndGetText(text);
    return true;
  }
};

class TableCodec : public DescribedCodec, public TextLibraryTableRules {
 public:
  using DescribedCodec::DescribedCodec;
  int GetMaxTextCount() const override { return 512; }

  // The order is name, list start, longest text, table name, messages, list end, and Read relies
  // on it. An object of another kind is refused before anything is written.
  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* table = dynamic_cast<DTextLibraryTable*>(&object);
    if (!table) return false;
    frame.BeginRecord(RecordKind::TL);
    frame.SetRecordNumber(0);
    char number[16];
    // Table 7 becomes "LIB.007". The buffer holds even a ten-digit number: 4 + 10 characters and
    // the terminator.
    std::snprintf(number, sizeof number, "LIB.%03u", table->GetNumber());
    const bool header = frame.WriteText(number) && frame.WriteListStart() &&
                        frame.WriteDword(table->GetMaxTextLength()) && frame.WriteText(table->m_Descr.Get());
    if (!header) {
      frame.SetItemText("");
      return false;
    }
    RecordListWriter list(frame);
    bool ok = true;
    table->ForEachChild([&](const DBase& child) {
      // The loop over the children is not left early, so after a failure the flag lets the
      // remaining messages pass unwritten.
      if (!ok) return;
      DBase& message = const_cast<DBase&>(child);
      ok = list.Add(message.GetDisplayName(), [&](TransferFrame& f) { return message.SendRecord(f); });
      if (ok) frame.AddDoneBytes(static_cast<uint32_t>(TextSize(*this, message)));
    });
    // The list end goes out only after the last message succeeded.
    ok = ok && list.End();
    frame.SetItemText("");
    return ok;
  }

  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* table = dynamic_cast<DTextLibraryTable*>(&object);
    if (!table) return false;
    // Header fields are taken from record 0 alone; a record with a higher number goes straight on
    // with messages.
    if (frame.GetRecordNumber(TransferFrame::RecordSide::Receive) == 0) {
      std::string header;
      frame.ReadText(header);
      int number = 0;
      // %d reads decimal despite leading zeros, so "LIB.010" gives 10. A name of another form
      // leaves the number as it was.
      if (std::sscanf(header.c_str(), "LIB.%d", &number) == 1) table->m_No.Set(static_cast<uint32_t>(number));
      frame.SkipToListStart();
      uint32_t longest = 0;
      // Read to step past the field; the value is not used.
      frame.ReadDword(longest);
      std::string name;
      if (frame.ReadText(name)) table->m_Descr.SetAndGetText(name);
    }
    // The message list ends at the first message that cannot be read.
    while (frame.GetBytesLeft() > 0 && frame.PeekByte() != TransferFrame::kListEnd) {
      // A new message for each entry, so that no field carries over from the one before.
      DTextLibraryText message;
      if (!message.ReceiveRecord(frame)) break;
      table->GetOrAddText(message);
    }
    return true;
  }
};

const PropertyRule kTextRules[] = {
    {.key = "Text", .check = ValueCheck::Custom, .custom = &CheckLibraryText},
    {.key = "No", .check = ValueCheck::Range, .low = 0, .high = 65535, .lowCode = 1002, .highCode = 1002},
};
// The upper bound of 999 keeps the number within the three digits of the record name.
const PropertyRule kTableRules[] = {
    {.key = "No", .check = ValueCheck::Range, .low = 0, .high = 999, .lowCode = 1002, .highCode = 1002},
    {.key = "Descr", .check = ValueCheck::Custom, .custom = &CheckLibraryText},
};
const RecordFieldDesc kTextFields[] = {{.key = "No", .kind = FieldKind::Dword}, {.key = "Text", .kind = FieldKind::Text}};
const PropertyDefault kTextDefaults[] = {{.key = "No", .text = "0"}, {.key = "Text", .text = ""}};
const PropertyDefault kTableDefaults[] = {{.key = "No", .text = "0"}};

constexpr LibraryVariant kR300V1{.maxLength = 40};
// 0 sends MaxLength to the screen's columns.
constexpr LibraryVariant kR200V1{.maxLength = 0};

const CodecDescription kDTextLibraryTextCodecR300V1{.form = RecordForm::Fields,
                                                    .fields = kTextFields,
                                                    .sizePolicy = SizePolicy::Custom,
                                                    .size = &TextSize,
                                                    .rules = kTextRules,
                                                    .defaults = kTextDefaults,
                                                    .family = &kR300V1};
const CodecDescription kDTextLibraryTextCodecR200V1{.base = &kDTextLibraryTextCodecR300V1, .family = &kR200V1};
const CodecDescription kDTextLibraryTableCodecR300V1{.sizePolicy = SizePolicy::Custom,
                                                     .size = &TableSize,
                                                     .rules = kTableRules,
                                                     .defaults = kTableDefaults,
                                                     .family = &kR300V1};
const CodecDescription kDTextLibraryTableCodecR200V1{.base = &kDTextLibraryTableCodecR300V1, .family = &kR200V1};

// Message descriptions must be paired with TextCodec and table descriptions with TableCodec, since
// their records are handled by different overrides.
constexpr BuiltCodecFamily kFamilies[] = {
    {"DTextLibraryTextCodecR300V1", &MakeDescribedCodec<kDTextLibraryTextCodecR300V1, TextCodec>},
    {"DTextLibraryTextCodecR200V1", &MakeDescribedCodec<kDTextLibraryTextCodecR200V1, TextCodec>},
    {"DTextLibraryTableCodecR300V1", &MakeDescribedCodec<kDTextLibraryTableCodecR300V1, TableCodec>},
    {"DTextLibraryTableCodecR200V1", &MakeDescribedCodec<kDTextLibraryTableCodecR200V1, TableCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> TextLibraryCodecFamilies() { return kFamilies; }

// Alarms and the alarm list: defaults, the message as text objects in the
// files, comparison and order, the message editor's operations, terminal
// changes, receive and the printout.

#include <sstream>
#include "model/blocks/LegacyProjectReader.h"
#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/AlarmContainer.h"
#include "model/contents/AlarmGroup.h"

namespace contentstest {

// A static string of an alarm message (type 64), as the text objects keep
// one: its characters at a column.
inline const PropertyDesc kFakeChars{.key = "Chars"};
class FakeStaticString : public DataLevel<FakeStaticString, DTxStaticText>, public AlarmStaticString {
  JV_DECLARE_DATA_CLASS(FakeStaticString)
 public:
  int GetTypeId() const override { return 64; }
  bool IsStaticString() const override { return true; }
  uint32_t GetLength() const override { return static_cast<uint32_t>(m_Chars.Get().size()); }
  uint32_t GetCharacters(std::string& out) const override {
    out = m_Chars.Get();
    return GetLength();
  }
  DBase* CreateSameType() const override { return new FakeStaticString; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<FakeStaticString, &FakeStaticString::m_Chars>()};
    return WalkRows(rows, o, i, e);
  }
  std::string GetText() const override { return m_Chars.Get(); }
  bool SetText(const std::string& text) override {
    m_Chars.Set(text);
    return !text.empty();
  }
  bool InsertChar(uint32_t position, char c) override { return InsertText(position, std::string(1, c)); }
  bool InsertText(uint32_t position, const std::string& text) override {
    std::string s = m_Chars.Get();
    if (position > s.size()) s.resize(position, ' ');
    s.insert(position, text);
    m_Chars.Set(s);
    return true;
  }
  bool DeleteText(uint32_t position, uint32_t count) override {
    std::string s = m_Chars.Get();
    if (position >= s.size()) return false;
    s.erase(position, count);
    m_Chars.Set(s);
    return true;
  }
  DTxObject* SplitAt(uint32_t position) override {
    std::string s = m_Chars.Get();
    if (position >= s.size()) return nullptr;
    auto* tail = new FakeStaticString;
    tail->m_Chars.Set(s.substr(position));
    tail->Col().Set(Col().Get() + position);
    m_Chars.Set(s.substr(0, position));
    return tail;
  }
  StringProperty m_Chars{kFakeChars};
};
JV_IMPLEMENT_DATA_CLASS(FakeStaticString)

// A dynamic field (analog numeric 56): its width is its `Positions`; its
// property dialog answers what the test scripts.
inline const PropertyDesc kFakePositions{.key = "Positions"};
class FakeField : public DataLevel<FakeField, DTxDynamic>, public AlarmFieldOrder {
  JV_DECLARE_DATA_CLASS(FakeField)
 public:
  FakeField() { m_Positions.Set(3); }
  int GetTypeId() const override { return 56; }
  uint32_t GetLength() const override { return m_Positions.Get(); }
  DBase* CreateSameType() const override { return new FakeField; }
  static bool OwnPropertyWalker(DBase* o, int i, PropertyWalkerEntry& e) {
    static constexpr WalkerRow rows[] = {Prop<FakeField, &FakeField::m_Positions>()};
    return WalkRows(rows, o, i, e);
  }
  bool EditProperties(QWidget*) override {
    if (dialogWidth) {
      m_Positions.Set(dialogWidth);
      SetModified(true);
    }
    return dialogAnswer;
  }
  bool IsLessThan(const DTxObject& o) const override { return GetLength() < o.GetLength(); }
  bool IsGreaterThan(const DTxObject& o) const override { return GetLength() > o.GetLength(); }
  UIntProperty m_Positions{kFakePositions};
  static inline bool dialogAnswer = true;
  static inline uint32_t dialogWidth = 0;
};
JV_IMPLEMENT_DATA_CLASS(FakeField)

namespace {

class AlarmTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    ClassRegistry::Register(&FakeStaticString::classInfo);
    ClassRegistry::Register(&FakeField::classInfo);
    TypeTableRegisterFactory(64, [] { return static_cast<DBase*>(new FakeStaticString); });
    TypeTableRegisterFactory(56, [] { return static_cast<DBase*>(new FakeField); });
    FakeField::dialogAnswer = true;
    FakeField::dialogWidth = 0;
    terminal.CodecFor(6).maxTextLength = 12;
    terminal.CodecFor(64);
    terminal.CodecFor(56);
    alarms = project.Own(new DAlarmContainer);
    project.alarms = alarms;
  }
  // An alarm whose message is the text, with a field of width 3 for each '#'.
  static DAlarm Message(const std::string& text, const std::string& io = "M1") {
    DAlarm alarm;
    alarm.IOActive().FromString(io);
    std::string run;
    uint32_t column = 0, start = 0;
    auto flush = [&] {
      if (run.empty()) return;
      auto* s = new FakeStaticString;
      s->m_Chars.Set(run);
      s->Col().Set(start);
      alarm.InsertObject(s);
      run.clear();
    };
    for (char c : text) {
      if (c == '#') {
        flush();
        auto* f = new FakeField;
        f->Col().Set(column);
        alarm.InsertObject(f);
        column += 3;
        start = column;
        continue;
      }
      if (run.empty()) start = column;
      run += c;
      ++column;
    }
    flush();
    alarm.Text().Set(alarm.RenderText());
    return alarm;
  }
  // The alarm ready for the editor, cursor at a position.
  static void Edit(DAlarm& alarm, uint32_t cursor) {
    alarm.RenderText();
    alarm.SetEditActive(true);
    alarm.MouseDown(cursor, false);
  }
  static void Select(DAlarm& alarm, uint32_t from, uint32_t to) {
    alarm.MouseDown(from, true);
    alarm.MouseMove(to, true);
    alarm.MouseUp(to);
  }
  // The line of a printout that holds the text, without its leading blanks.
  static std::string LineWith(const std::string& text, const std::string& word) {
    size_t at = text.find(word);
    if (at == std::string::npos) return {};
    size_t begin = text.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    while (begin < at && text[begin] == ' ') ++begin;
    return text.substr(begin, text.find('\n', at) - begin);
  }
  DAlarmContainer* alarms = nullptr;
};

TEST_F(AlarmTest, ANewAlarmHasTheDefaults) {
  DAlarm alarm;
  EXPECT_TRUE(alarm.Acknowledge().Get());
  EXPECT_TRUE(alarm.History().Get());
  EXPECT_FALSE(alarm.Printer().Get());
  EXPECT_FALSE(alarm.AckIOReset().Get());
  EXPECT_FALSE(alarm.AlarmOnFalling().Get());
  EXPECT_TRUE(alarm.IOActive().IsEmpty());
  EXPECT_EQ(alarm.BlockNo().Get(), 0u);
  EXPECT_EQ(alarm.GetMaxTextLength(), 12);
  EXPECT_EQ(alarm.Text().GetMaxLength(), 12u);
  EXPECT_EQ(alarm.GetNumberFieldLimit(), 3);
  EXPECT_TRUE(alarm.AcceptsChildType(64));
  EXPECT_TRUE(alarm.AcceptsChildType(56));
  EXPECT_FALSE(alarm.AcceptsChildType(24));
  terminal.CodecFor(6).dynamicFields = false;
  EXPECT_FALSE(alarm.AcceptsChildType(56));
  terminal.DropCodec(6);
  EXPECT_FALSE(alarm.AcceptsChildType(64));
  EXPECT_FALSE(alarm.IsSupported());
  EXPECT_FALSE(alarm.Validate(nullptr));
}

TEST_F(AlarmTest, MessageLivesAsTextObjectsInBothFiles) {
  DAlarm alarm = Message("Temp # high");
  alarm.GroupName().Set("OVEN");
  alarm.BlockNo().Set(12);
  EXPECT_EQ(alarm.Text().Get(), "Temp #-- high");
  EXPECT_EQ(alarm.GetChildCount(), 3);
  std::string text = Export(alarm);
  EXPECT_NE(text.find("\n    [[TxAnaNumeric]]\n"), std::string::npos) << text;
  DAlarm imported;
  Import(imported, text);
  EXPECT_EQ(Export(imported), text);
  EXPECT_TRUE(imported.Compare(alarm));
  std::unique_ptr<DBase> back = ArchiveRoundTrip(alarm);
  ASSERT_TRUE(back);
  EXPECT_EQ(Export(*back), text);

  // The field is compared, not only the text.
  static_cast<FakeField*>(imported.ObjectAt(5))->m_Positions.Set(4);
  EXPECT_FALSE(imported.Compare(alarm));
}

TEST_F(AlarmTest, AnAssignedCopyTakesTheRenderedMessage) {
  DAlarm copy;
  copy.Assign(Message("Temp # high"));
  EXPECT_EQ(copy.Text().Get(), "Temp #-- high");
  // A source without text objects renders nothing: the copy does not keep
  // its placeholder or stale text.
  DAlarm fresh;
  fresh.Text().Set("stale");
  ASSERT_EQ(fresh.GetChildCount(), 0);
  copy.Assign(fresh);
  EXPECT_EQ(copy.Text().Get(), "");
  EXPECT_EQ(copy.GetChildCount(), 0);
}

TEST_F(AlarmTest, ImportKeepsTheGroupOfAnEmptyLineAndBuildsTheMessageFromText) {
  DAlarm alarm;
  Import(alarm, "[Alarm]\nIOActive=M4\nText=Door open\nGroupName=line2\nGroupName=\n");
  EXPECT_EQ(alarm.GroupName().Get(), "LINE2");
  ASSERT_EQ(alarm.GetChildCount(), 1);
  auto* string = dynamic_cast<FakeStaticString*>(alarm.ObjectAt(0));
  ASSERT_TRUE(string);
  EXPECT_EQ(string->GetText(), "Door open");
  EXPECT_EQ(string->Col().Get(), 0u);
  EXPECT_EQ(alarm.GetMessageLength(), 9u);
}

TEST_F(AlarmTest, ReadsTheOldTextForm) {
  std::istringstream in("[Alarm]\nNo=M7\nPrinter=1\nText=Pump failure\n\nAckIO=M8\nHistory=0\nOther=x\n"
                        "[Alarm]\nIO=M9\n");
  LegacyProjectReader reader(in);
  reader.ReadLine();
  DAlarm alarm;
  EXPECT_TRUE(alarm.ReadLegacy(reader));
  EXPECT_EQ(alarm.IOActive().GetAddress(), "M7");
  EXPECT_TRUE(alarm.Printer().Get());
  EXPECT_FALSE(alarm.History().Get());
  EXPECT_EQ(alarm.IOAck().GetAddress(), "M8");
  ASSERT_EQ(alarm.GetChildCount(), 1);
  auto* string = dynamic_cast<FakeStaticString*>(alarm.ObjectAt(0));
  ASSERT_TRUE(string);
  EXPECT_EQ(string->GetText(), "Pump failure");
  // The next alarm's section follows; a reader elsewhere reads nothing.
  DAlarm next;
  EXPECT_TRUE(next.ReadLegacy(reader));
  EXPECT_EQ(next.IOActive().GetAddress(), "M9");
  std::istringstream other("[LED]\nIO=M1\n");
  LegacyProjectReader elsewhere(other);
  elsewhere.ReadLine();
  EXPECT_FALSE(DAlarm().ReadLegacy(elsewhere));
}

TEST_F(AlarmTest, TypingFollowsTheMessageRules) {
  DAlarm alarm = Message("ab#cd");
  Edit(alarm, 1);
  EXPECT_TRUE(alarm.InputChar('X'));
  EXPECT_EQ(alarm.RenderText(), "aXb#--cd");
  EXPECT_EQ(alarm.GetCursor(), 2u);
  // Inside a field nothing is typed; at its first column the text goes
  // into the string before it.
  alarm.MouseDown(4, false);
  EXPECT_FALSE(alarm.InputChar('Y'));
  alarm.MouseDown(3, false);
  EXPECT_TRUE(alarm.InputChar('Z'));
  EXPECT_EQ(alarm.RenderText(), "aXbZ#--cd");
  // A selection replaced by one character shortens the message by two.
  Select(alarm, 0, 3);
  EXPECT_TRUE(alarm.HasSelection());
  EXPECT_TRUE(alarm.InputChar('Q'));
  EXPECT_EQ(alarm.RenderText(), "QZ#--cd");
  // A full message takes nothing more.
  alarm.MouseDown(7, false);
  for (char c : std::string("12345")) alarm.InputChar(c);
  EXPECT_EQ(alarm.RenderText(), "QZ#--cd12345");
  EXPECT_FALSE(alarm.InputChar('!'));
  EXPECT_EQ(alarm.RenderText().size(), 12u);
  // Without the editor's focus nothing happens.
  alarm.SetEditActive(false);
  EXPECT_FALSE(alarm.CursorLeft(false));
  EXPECT_FALSE(alarm.DeleteKey());
}

TEST_F(AlarmTest, DeletingTakesFieldsWhole) {
  DAlarm alarm = Message("ab#cd");
  Edit(alarm, 0);
  EXPECT_FALSE(alarm.BackspaceKey());
  EXPECT_EQ(alarm.RenderText(), "ab#--cd");
  alarm.MouseDown(3, false);
  EXPECT_TRUE(alarm.DeleteKey());
  EXPECT_EQ(alarm.RenderText(), "abcd");
  EXPECT_EQ(alarm.GetCursor(), 2u);
  EXPECT_EQ(alarm.GetChildCount(), 2);
  EXPECT_TRUE(alarm.BackspaceKey());
  EXPECT_EQ(alarm.RenderText(), "acd");
  // A selection reaching into a field takes the whole field.
  DAlarm other = Message("xy#z");
  Edit(other, 0);
  Select(other, 1, 3);
  EXPECT_TRUE(other.DeleteKey());
  EXPECT_EQ(other.RenderText(), "xz");
  // Shift moves widen over a field.
  DAlarm third = Message("a#b");
  Edit(third, 1);
  EXPECT_TRUE(third.CursorRight(true));
  uint32_t start = 0, end = 0;
  third.GetSelection(start, end);
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
}

TEST_F(AlarmTest, FieldsGoInThroughTheirDialog) {
  DAlarm alarm = Message("abcd");
  Edit(alarm, 2);
  FakeField::dialogWidth = 4;
  DTxObject* field = alarm.InsertAnalogNumericField();
  ASSERT_TRUE(field);
  EXPECT_EQ(alarm.RenderText(), "ab#---cd");
  EXPECT_EQ(alarm.GetCursor(), 6u);
  EXPECT_EQ(alarm.GetChildCount(), 3);
  // A cancelled dialog takes the field out again.
  FakeField::dialogAnswer = false;
  alarm.MouseDown(0, false);
  EXPECT_FALSE(alarm.InsertAnalogNumericField());
  EXPECT_EQ(alarm.RenderText(), "ab#---cd");
  // Editing a field that grows moves what follows.
  FakeField::dialogAnswer = true;
  FakeField::dialogWidth = 6;
  EXPECT_TRUE(alarm.DoubleClick(3));
  EXPECT_EQ(alarm.RenderText(), "ab#-----cd");
  EXPECT_FALSE(alarm.EditObjectAt(0));
}

TEST_F(AlarmTest, TheClipboardPastesOnce) {
  DAlarm alarm = Message("hello");
  Edit(alarm, 0);
  Select(alarm, 1, 3);
  EXPECT_TRUE(alarm.CopySelection());
  ASSERT_TRUE(alarm.GetClipboard());
  EXPECT_EQ(alarm.GetClipboard()->RenderText(), "el");
  alarm.ClearSelection();
  alarm.MouseDown(5, false);
  EXPECT_TRUE(alarm.Paste());
  EXPECT_EQ(alarm.RenderText(), "helloel");
  EXPECT_FALSE(alarm.Paste());
  EXPECT_EQ(alarm.RenderText(), "helloel");
  // Cut takes the text out and keeps it for one paste.
  Select(alarm, 0, 2);
  EXPECT_TRUE(alarm.CutSelection());
  EXPECT_EQ(alarm.RenderText(), "lloel");
  alarm.MouseDown(5, false);
  EXPECT_TRUE(alarm.Paste());
  EXPECT_EQ(alarm.RenderText(), "lloelhe");
}

TEST_F(AlarmTest, TerminalChangeGivesAlarmsWithoutGroupTheDefaultGroup) {
  DAlarm alarm = Message("x");
  EXPECT_FALSE(alarm.RemoveUnsupported(true));
  terminal.CodecFor(7);
  EXPECT_TRUE(alarm.RemoveUnsupported(false));
  EXPECT_TRUE(alarm.GroupName().IsEmpty());
  EXPECT_TRUE(alarm.RemoveUnsupported(true));
  EXPECT_EQ(alarm.GroupName().Get(), "DEFAULT");
  EXPECT_FALSE(alarm.RemoveUnsupported(true));
}

TEST_F(AlarmTest, ValidationNeedsTheCodecAndASignal) {
  DAlarm alarm = Message("x", "");
  EXPECT_TRUE(alarm.Validate(nullptr));
  SetErrorReporting(true);
  EXPECT_FALSE(alarm.Validate(nullptr));
  EXPECT_EQ(LastErrorCode(), 1028);
  terminal.CodecFor(6).validate = [](DBase&, Property**) { return 1013; };
  EXPECT_FALSE(alarm.Validate(nullptr));
  EXPECT_EQ(LastErrorCode(), 1013);
}

TEST_F(AlarmTest, ListsCompareInAlarmOrderWhereTheTerminalHasGroups) {
  DAlarmContainer other;
  for (const char* io : {"M1", "M2", "M3"}) alarms->AppendAlarm(Message("a", io));
  for (const char* io : {"M3", "M1", "M2"}) other.AppendAlarm(Message("a", io));
  EXPECT_FALSE(alarms->Compare(other));
  terminal.CodecFor(7);
  EXPECT_TRUE(alarms->Compare(other));
  // The alarms are back in their own lists, in their own order.
  std::string order;
  other.ForEachChild([&](const DBase& a) {
    EXPECT_EQ(a.GetOwner(), &other);
    order += const_cast<DAlarm&>(static_cast<const DAlarm&>(a)).IOActive().GetAddress();
  });
  EXPECT_EQ(order, "M3M1M2");
  other.AppendAlarm(Message("b", "M4"));
  EXPECT_FALSE(alarms->Compare(other));
  // Fields order alarms of equal texts.
  DAlarm narrow = Message("t#"), wide = Message("t#");
  static_cast<FakeField*>(wide.ObjectAt(1))->m_Positions.Set(3);
  static_cast<FakeField*>(narrow.ObjectAt(1))->m_Positions.Set(2);
  EXPECT_TRUE(narrow.IsLess(wide));
  EXPECT_FALSE(wide.IsLess(narrow));
}

TEST_F(AlarmTest, ReceiveContinuesOnlyIntoTheAlarmReceivedLast) {
  terminal.CodecFor(7);
  terminal.CodecFor(6).read = [](TransferFrame& f, DBase& o) {
    std::string text;
    if (!f.ReadText(text)) return false;
    auto& a = static_cast<DAlarm&>(o);
    a.Text().Set(a.Text().Get() + text);
    return true;
  };
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadRecord(RecordKind::AO, RecordingFrame::Body({"Over"}), 1));
  // A continuation without an alarm before it fails the receive.
  EXPECT_FALSE(alarms->ReceiveRecord(frame));
  EXPECT_EQ(frame.GetStatus(), TransferStatus::MemoryAllocFailed);
  ASSERT_TRUE(frame.LoadRecord(RecordKind::AO, RecordingFrame::Body({"Over"}), 0));
  EXPECT_TRUE(alarms->ReceiveRecord(frame));
  ASSERT_TRUE(frame.LoadRecord(RecordKind::AO, RecordingFrame::Body({"heat"}), 1));
  EXPECT_TRUE(alarms->ReceiveRecord(frame));
  ASSERT_EQ(alarms->GetChildCount(), 1);
  EXPECT_EQ(static_cast<DAlarm*>(alarms->FindChildByIndex(0))->Text().Get(), "Overheat");
  // Once that alarm is gone, a continuation finds nothing to reach into.
  alarms->DeleteAll();
  EXPECT_FALSE(alarms->ReceiveRecord(frame));
}

TEST_F(AlarmTest, PrintoutInBothForms) {
  DAlarm first = Message("Overheat", "M7");
  first.Printer().Set(true);
  first.BlockNo().Set(0xFFFF);
  alarms->AppendAlarm(first);
  alarms->AppendAlarm(Message("Low oil", "M8"));
  PrintOptions options;
  options.printAlarms = 1;
  std::string full = PrintToText(*alarms, options, "alarms_full");
  EXPECT_NE(full.find("ALARMS"), std::string::npos) << full;
  EXPECT_NE(full.find("Alarmtext 1"), std::string::npos) << full;
  EXPECT_NE(full.find("Alarmtext 2"), std::string::npos);
  EXPECT_NE(full.find("TO PRINTER"), std::string::npos);
  EXPECT_NE(full.find("ACK. REQUIRED"), std::string::npos);
  EXPECT_NE(full.find("Jump->"), std::string::npos);
  options.printCompact = 1;
  std::string compact = PrintToText(*alarms, options, "alarms_compact");
  EXPECT_NE(compact.find("MESSAGE"), std::string::npos) << compact;
  EXPECT_EQ(LineWith(compact, "Overheat").substr(0, 2), "1 ") << compact;
  EXPECT_EQ(LineWith(compact, "Low oil").substr(0, 2), "2 ");
  DAlarmContainer empty;
  EXPECT_EQ(PrintToText(empty, options, "alarms_empty").find("ALARMS"), std::string::npos);
}

}  // namespace
}  // namespace contentstest

// Alarm Import over a small name file installed as the project's tag link.

#include "ListViewFixture.h"

#include <QComboBox>

#include <map>

#include "model/contents/AlarmContainer.h"
#include "model/core/BlockObject.h"
#include "model/contents/ListPartServices.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/IONameSource.h"
#include "support/EmptyNameSource.h"
#include "views/CDiaAlarmImport.h"

namespace {

using listviewtest::ListViewFixture;
using D = CDiaAlarmImport;

// A name file of bit addresses in their order (M1 < M2 < ...).
class NameFile : public testsupport::EmptyNameSource<IONameSource> {
 public:
  struct Entry {
    std::string address, name, comment;
  };
  std::vector<Entry> entries;

  // Skips the first character and reads the rest as a number, so "M12" gives 12. An empty or
  // one-character address gives -1, which sorts below the entries here.
  static int Number(const std::string& a) { return a.size() > 1 ? std::atoi(a.c_str() + 1) : -1; }
  // Moves the cursor even when i is past the end; the call then returns false and leaves address
  // and name untouched.
  bool Set(size_t i, std::string& address, std::string& name) {
    cursor = i;
    if (i >= entries.size()) return false;
    address = entries[i].address;
    name = entries[i].name;
    return true;
  }
  // Matches the address exactly, and neither moves the cursor nor touches n when nothing is found.
  bool IOToName(const std::string& a, std::string& n) override {
    for (auto& e : entries)
      if (e.address == a) return n = e.name, true;
    return false;
  }
  bool IOToComment(const std::string& a, std::string& c) override {
    for (auto& e : entries)
      if (e.address == a) return c = e.comment, true;
    return false;
  }
  // Takes the first entry whose number is not below the key's, so with M3 followed by M5 a search
  // for M4 lands on M5. This relies on the entries being in ascending order.
  bool IOFindGE(const std::string& key, std::string& a, std::string& n) override {
    for (size_t i = 0; i < entries.size(); ++i)
      if (Number(entries[i].address) >= Number(key)) return Set(i, a, n);
    return false;
  }
  bool IOFindFirst(std::string& a, std::string& n) override { return Set(0, a, n); }
  // Steps from where the last find left the cursor, so a find has to come first.
  bool IOFindNext(std::string& a, std::string& n) override { return Set(cursor + 1, a, n); }
  bool IOFindCurr(std::string& a, std::string& n) override { return Set(cursor, a, n); }
  size_t cursor = 0;
};

// Counts the calls of the setModified hook; SetUp sets it back to 0 for each test.
int g_modified = 0;

// Fixture that puts the import dialog on a new document whose tag link is the name file above. The
// context and the recording hook are in place before the dialog is built, and TearDown undoes them
// in reverse order.
class AlarmImport : public ListViewFixture {
 protected:
  void SetUp() override {
    ListViewFixture::SetUp();
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    context = std::make_unique<FixedContext>();
    context->SetMain(root.get());
    context->SetProject(project);
    context->SetTerminal(project->GetTerminal());
    context->SetDriver(project->GetDriver());
    // The context gets the address of a member, so names has to outlive it; TearDown drops the
    // context while names still exists.
    context->SetTagLink(&names);
    // M3 has no comment, M4 is absent and M5 has a comment of 300 characters; the tests below rest
    // on these gaps.
    names.entries = {{"M1", "START", "Pump started"}, {"M2", "STOP", "Pump stopped"},
                     {"M3", "SPARE", ""},              {"M5", "HOT", std::string(300, 'h')}};
    g_modified = 0;
    hooks = GetActiveDocumentHooks();
    // A copy of the installed hooks with one entry replaced, so the others work as before.
    ActiveDocumentHooks recording = hooks;
    recording.setModified = [] { ++g_modified; };
    InstallActiveDocumentHooks(recording);
    dialog = std::make_unique<CDiaAlarmImport>();
    dialog->InitDialog();
  }
  void TearDown() override {
    dialog.reset();
    InstallActiveDocumentHooks(hooks);
    context.reset();
    ListViewFixture::TearDown();
  }
  void Range(const char* start, const char* end) {
    Type(*dialog, D::kStart, start);
    Type(*dialog, D::kEnd, end);
  }
  DAlarmContainer* Alarms() { return GetCurrentAlarmContainer(); }

  CJVWinDoc* doc = nullptr;
  NameFile names;
  std::unique_ptr<FixedContext> context;
  ActiveDocumentHooks hooks;
  std::unique_ptr<CDiaAlarmImport> dialog;
};

TEST_F(AlarmImport, ARangeMakesOneAlarmPerCommentedAddress) {
  struct Case {
    const char* start;
    const char* end;
    int made;
  };
  // M1 to M5 makes three alarms, for M1, M2 and M5: M3 has no comment and M4 is not in the file.
  for (const Case& c : {Case{"M2", "M2", 1}, Case{"M1", "M5", 3}}) {
    // Without this the second count would include the alarm of the first case.
    Alarms()->DeleteAll();
    Range(c.start, c.end);
    EXPECT_EQ(dialog->Import(), c.made) << c.start << c.end;
    ASSERT_EQ(Alarms()->GetChildCount(), c.made);
  }
  auto* first = dynamic_cast<DAlarm*>(Alarms()->FindChildByIndex(0));
  EXPECT_EQ(first->IOActive().GetAddress(), "M1");
  EXPECT_EQ(first->RenderMessage(0), "Pump started");
  // A name-file text is bounded.
  auto* last = dynamic_cast<DAlarm*>(Alarms()->FindChildByIndex(2));
  uint32_t length = 0;
  // A message may be split over several text objects, so their lengths are added up; the 300
  // characters of M5 must come out at the limit.
  last->ForEachChild([&](DBase& o) { length += dynamic_cast<DTxObject&>(o).GetLength(); });
  EXPECT_EQ(length, D::kMaxNameFileText);
  // Imported alarms mark the document: they are not lost at close.
  EXPECT_EQ(g_modified, 2);
  EXPECT_EQ(dialog->CheckFlag(), 1);
}

TEST_F(AlarmImport, BadRangesAreRefusedWithTheirMessage) {
  struct Case {
    const char* start;
    const char* end;
    const char* message;
  };
  // M4 is tried as the end and as the start. IOFindGE answers M5 for it, so finding some entry
  // does not prove that the typed address exists.
  const Case cases[] = {
      {"M3", "M1", "StartIO has to be less than EndIO!"},
      {"M1", "M4", "Please specify an IO that exists in the file!"},
      {"M4", "M5", "Please specify an IO that exists in the file!"},
  };
  for (const Case& c : cases) {
    prompt.asked.clear();
    Range(c.start, c.end);
    // A refusal returns -1, which keeps it apart from a count of alarms made.
    EXPECT_EQ(dialog->Import(), -1);
    ASSERT_EQ(prompt.asked.size(), 1u) << c.start << c.end;
    EXPECT_EQ(prompt.asked[0].text, c.message);
    EXPECT_EQ(prompt.asked[0].caption, "Import");
  }
  EXPECT_EQ(Alarms()->GetChildCount(), 0);
  EXPECT_EQ(g_modified, 0);
}

TEST_F(AlarmImport, ExitBeforeImportingAsksAndOkKeepsTheDialog) {
  // The dialog has to be shown first, or the isVisible checks below would say nothing.
  dialog->show();
  Range("M1", "M2");
  // Ok returns the user to the dialog and imports nothing by itself; Cancel, further down, closes
  // it as rejected. The alarm count at the end covers both.
  prompt.answer = PromptAnswer::Ok;
  dialog->OnCancel();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Do you want to import the selected range before exiting ?");
  EXPECT_EQ(prompt.asked[0].caption, "Exit");
  EXPECT_TRUE(dialog->isVisible());
  prompt.answer = PromptAnswer::Cancel;
  dialog->OnCancel();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Alarms()->GetChildCount(), 0);
}

}  // namespace

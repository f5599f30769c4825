// Plain edits that show a terminal text through the ANSI page, in dialogs
// and views: a field the user left as it was stores the very bytes it was
// loaded from (a terminal character the ANSI page lacks included), and a
// field the user changed takes the terminal's bytes of what was typed.

#include "views/DocumentViewFixture.h"

#include <cctype>
#include <functional>
#include <memory>

#include "dialogs/setup/NetConnectionDialogs.h"
#include "dialogs/setup/NetServiceDialogs.h"
#include "dialogs/setup/PasswordDialog.h"
#include "editors/SymbolManagerDialogs.h"
#include "model/contents/AlarmGroupContainer.h"
#include "model/contents/IONaming.h"
#include "model/contents/Password.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "platform/CodePage.h"
#include "terminal/setup/network/DSetupNetConnections.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"
#include "ui/CDiaGeneral.h"
#include "ui/CFormViewGeneral.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewNameList.h"

namespace listviewtest {
namespace {

using S = CDiaSerialTCPIPConnection;
using setupdialogtest::kR900V5;

// A terminal text with a box-drawing character (no ANSI character) and a
// u umlaut (one in both pages), in code page 850.
const std::string kBoxed = "\xB3" "A\x81";
// What the user types instead (upper case, which the name edits make of
// what is typed), and its terminal bytes.
const QString kTyped = QString::fromUtf8("Z\u00DC");
const std::string kTypedBytes = "Z\x9A";

DSetupNetConn& Connection(int number) { return *FindProjectConnection(number); }
template <class Service>
Service& NetService() {
  return *GetCurrentNetServices()->FindService<Service>();
}

// One plain edit of a dialog or view: the terminal it runs on, how its
// text is put into the project and read back, how the window opens, and
// the button that stores.
struct Road {
  const char* name;
  int terminal;
  int edit;
  int store;
  std::function<void(const std::string&)> put;
  std::function<std::string()> stored;
  std::function<std::unique_ptr<QWidget>(CJVWinDoc&)> open;
};

template <class Dialog>
std::function<std::unique_ptr<QWidget>(CJVWinDoc&)> OpenDialog(std::function<std::unique_ptr<Dialog>()> make) {
  return [make](CJVWinDoc&) -> std::unique_ptr<QWidget> {
    std::unique_ptr<Dialog> dlg = make();
    uitest::ShowActive(*dlg);
    EXPECT_TRUE(dlg->InitDialog());
    return dlg;
  };
}

// A list view (the test selects its first row as the user clicks it).
template <class View>
std::unique_ptr<QWidget> OpenView(CJVWinDoc& doc) {
  auto view = std::make_unique<View>(doc);
  view->OnInitialUpdate();
  uitest::ShowActive(*view);
  return view;
}

DIONamingContainer& Names() {
  return *dynamic_cast<DIONamingContainer*>(GetCurrentProject()->GetMember(DProject::kIONaming));
}

// A symbol of no project (the dialog edits the symbol it is given).
DSymbol& TheSymbol() {
  static auto* symbol = new DSymbol;
  return *symbol;
}

std::vector<Road> Roads() {
  return {
      {"TCP/IP network connection name", kR700V4, CDiaTCPIPNetworkConnection::kName, 1,
       [](const std::string& t) { Connection(1).ConnectionName().Set(t); },
       [] { return Connection(1).ConnectionName().Get(); },
       OpenDialog<CDiaTCPIPNetworkConnection>([] { return std::make_unique<CDiaTCPIPNetworkConnection>(1); })},
      {"serial TCP/IP connection name", kR700V4, S::kName, 1,
       [](const std::string& t) { Connection(2).ConnectionName().Set(t); },
       [] { return Connection(2).ConnectionName().Get(); },
       OpenDialog<S>([] { return std::make_unique<S>(2); })},
      {"serial TCP/IP user name", kR700V4, S::kUserName, 1,
       [](const std::string& t) {
         Connection(1).Security().SetValue(1);
         Connection(1).UserName().Set(t);
       },
       [] { return Connection(1).UserName().Get(); }, OpenDialog<S>([] { return std::make_unique<S>(1); })},
      {"serial TCP/IP password", kR700V4, S::kPassword, 1,
       [](const std::string& t) {
         Connection(1).Security().SetValue(1);
         Connection(1).Password().Set(t);
       },
       [] { return Connection(1).Password().Get(); }, OpenDialog<S>([] { return std::make_unique<S>(1); })},
      {"password level comment", kR700V4, CDiaPassword::kComments[2], 1,
       [](const std::string& t) { GetCurrentPassword()->Name(2).Set(t); },
       [] { return GetCurrentPassword()->Name(2).Get(); },
       OpenDialog<CDiaPassword>([] { return std::make_unique<CDiaPassword>(*GetCurrentPassword()); })},
      {"password confirm question", kR700V4, CDiaPassword::kConfirms[0], 1,
       [](const std::string& t) { GetCurrentPassword()->ConfirmText(0).Set(t); },
       [] { return GetCurrentPassword()->ConfirmText(0).Get(); },
       OpenDialog<CDiaPassword>([] { return std::make_unique<CDiaPassword>(*GetCurrentPassword()); })},
      {"FTP server login text", kR900V5, 1364, 1,
       [](const std::string& t) { NetService<DSetupNetServiceFTPServer>().PreLoginText().Set(t); },
       [] { return NetService<DSetupNetServiceFTPServer>().PreLoginText().Get(); },
       OpenDialog<CDiaSetupFTPServerService>([] {
         return std::make_unique<CDiaSetupFTPServerService>(NetService<DSetupNetServiceFTPServer>());
       })},
      {"symbol comment", kR700V4, CDiaSymbolInformation::kComment, 1,
       [](const std::string& t) { TheSymbol().m_Comment.Set(t); }, [] { return TheSymbol().m_Comment.Get(); },
       OpenDialog<CDiaSymbolInformation>([] { return std::make_unique<CDiaSymbolInformation>(TheSymbol()); })},
      {"alarm group name", kR700V4, CViewAlarmGroup::kName, CViewAlarmGroup::kUpdate,
       [](const std::string& t) {
         DAlarmGroup g;
         g.GroupName().Set(t);
         DAlarmGroupContainer* groups = GetCurrentAlarmGroupContainer();
         groups->DeleteAll();
         groups->AddGroup(g);
       },
       [] { return dynamic_cast<DAlarmGroup*>(GetCurrentAlarmGroupContainer()->FindChildByIndex(0))->GroupName().Get(); },
       &OpenView<CViewAlarmGroup>},
      {"I/O name", kR700V4, CViewNameList::kName, CViewNameList::kUpdate,
       [](const std::string& t) {
         DIONaming entry;
         entry.SetName(t);
         entry.SetAddress("D10");
         Names().AppendNaming(entry);
       },
       [] { return Names().GetChildAt(0)->GetName(); }, &OpenView<CViewNameList>},
      {"I/O name comment", kR700V4, CViewNameList::kComment, CViewNameList::kUpdate,
       [](const std::string& t) {
         DIONaming entry;
         entry.SetName("Valve");
         entry.SetComment(t);
         entry.SetAddress("D10");
         Names().AppendNaming(entry);
       },
       [] { return Names().GetChildAt(0)->GetComment(); }, &OpenView<CViewNameList>},
  };
}

const std::vector<Road>& AllRoads() {
  static const std::vector<Road> roads = Roads();
  return roads;
}

class UntouchedTerminalText : public ListViewTest, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(UntouchedTerminalText, KeepsItsBytesAndAnEditedFieldConverts) {
  const auto [index, edited] = GetParam();
  const Road& road = AllRoads()[index];
  SCOPED_TRACE(road.name);
  OpenDocument(road.terminal);
  ASSERT_TRUE(CodePage::SetCurrentOem(850));
  road.put(kBoxed);
  std::unique_ptr<QWidget> window = road.open(*doc);
  if (auto* view = dynamic_cast<CFormViewGeneral*>(window.get())) ClickListRow(*view->GetListCtrl(), 0);
  QLineEdit* edit = Edit(*window, road.edit);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isEnabled());
  ASSERT_TRUE(HasAnsiFont(edit)) << "a plain edit";
  if (edited) {
    // "Z" then a U umlaut, key by key as the user types them.
    Type(*window, road.edit, QStringLiteral("Z"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QString(QChar(0xDC)), Qt::NoModifier);
    ASSERT_EQ(edit->text(), kTyped);
  }
  Click(*window, road.store);
  if (auto* dlg = dynamic_cast<QDialog*>(window.get())) {
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
  }
  EXPECT_EQ(road.stored(), edited ? kTypedBytes : kBoxed);
  EXPECT_TRUE(Asked().empty()) << Asked().front();
}

INSTANTIATE_TEST_SUITE_P(DialogsAndViews, UntouchedTerminalText,
                         ::testing::Combine(::testing::Range<size_t>(0, AllRoads().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
                           std::string name = AllRoads()[std::get<0>(info.param)].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + (std::get<1>(info.param) ? "_Edited" : "_Untouched");
                         });

}  // namespace
}  // namespace listviewtest

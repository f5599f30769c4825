// The transfer dialog against the terminal simulator over TCP/IP: the
// buttons run the roads, dialog 433 supplies the login, the document's
// modified flag follows what happened to its project.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

#include "app/Document.h"
#include "app/TransferDialog.h"
#include "comm/TransferFrame.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "support/ShellProjectFixture.h"
#include "support/TerminalSimulator.h"
#include "support/TerminalSimulatorClock.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/setup/DJVPort.h"
#include "ui/DialogTemplate.h"

namespace {

using namespace transferctl;
using LoginConfig = TerminalSimulator::LoginConfig;

// The terminal's end of transmission, as it sends it.
std::string EotFrame() { return std::string("\x04" "0165\x03"); }

// The project's roads as the terminal sees them here: a send is the
// identity query, one record and the end of transmission; a receive and a
// verify ask for the project and take records until the terminal ends.
TransferOptionsRecord g_options;

bool Failed(TransferFrame& frame) {
  if (frame.IsAborted()) {
    frame.SendAnswerFrame(RecordKind::EOT);
    frame.SetStatus(TransferStatus::Aborted);
  } else {
    frame.SetStatus(TransferStatus::Error);
  }
  return false;
}

bool TestSend(DProject&, TransferFrame& frame, const TransferOptionsRecord& options) {
  g_options = options;
  frame.SetStatus(TransferStatus::InitSend);
  frame.BeginRecord(RecordKind::VQ);
  if (frame.SendRecord() != AnswerCode::Good) return Failed(frame);
  std::string name, version;
  frame.ReadText(name);
  frame.ReadText(version);
  frame.SetIdentityFields(name, version);
  frame.BeginRecord(RecordKind::PM);
  if (frame.SendRecord() != AnswerCode::Good) return Failed(frame);
  frame.AddDoneBytes(2049);
  frame.SendAnswerFrame(RecordKind::EOT);
  frame.SetStatus(TransferStatus::Ready);
  return true;
}

bool TestReceive(DProject&, TransferFrame& frame, const TransferOptionsRecord& options) {
  g_options = options;
  frame.SetStatus(TransferStatus::InitSend);
  frame.BeginRecord(RecordKind::JV);
  if (frame.SendRecord() != AnswerCode::Good) return Failed(frame);
  for (;;) {
    if (frame.ReceiveAndAnswer() != AnswerCode::Good) return Failed(frame);
    if (frame.GetReceivedKind() == RecordKind::EOT) break;
    frame.AddDoneBytes(1024);
  }
  frame.SetStatus(TransferStatus::Ready);
  return true;
}

const ProjectTransferRoads kRoads{TestSend, TestReceive, TestReceive};

class TransferDialogRoads : public testsupport::ShellProjectFixture {
 protected:
  void SetUp() override {
    ShellProjectFixture::SetUp();
    GetTransferOptionMemory() = TransferOptionMemory();
    previousRoads = InstallProjectTransferRoads(kRoads);
    Port().SetTCPIP(true);
    // Answers wait long on the accelerated clock, whatever the machine's
    // load; no test here waits for an answer's time-out (Stop ends a wait).
    Port().Timeout().Set(120000);
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    project = doc->GetProject();
    ASSERT_NE(project->GetTerminal(), nullptr);
    // The terminal speaks the frame of the project's model.
    simulator = std::make_unique<TerminalSimulator>(project->GetTerminal()->CreateTransferFrame()->GetRecordNumberWidth());
    control = simulator->OpenControlPort(login);
    transfer = simulator->OpenTransferPort(false);
    identityName = project->GetTerminal()->GetFullName();
  }
  void TearDown() override {
    InstallProjectTransferRoads(previousRoads);
    GetTransferOptionMemory() = TransferOptionMemory();
    ShellProjectFixture::TearDown();
  }
  DJVPort& Port() { return *dynamic_cast<DJVPort*>(root->GetPort()); }

  // How long the test waits for the terminal's other threads: only a fault
  // takes that long, a machine under load takes far longer than usual.
  static constexpr std::chrono::seconds kPatience{30};

  // Fills dialog 433 as the user would, once it is up.
  void AnswerLogin(const std::string& password, bool savePassword) {
    QTimer::singleShot(0, [this, password, savePassword] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_NE(dlg, nullptr);
      loginCaption = dlg->windowTitle().toStdString();
      FindControlAs<QLineEdit>(*dlg, 1066)->setText("127.0.0.1");
      FindControlAs<QLineEdit>(*dlg, 1071)->setText(QString::number(control));
      FindControlAs<QLineEdit>(*dlg, 1069)->setText(QString::number(transfer));
      FindControlAs<QLineEdit>(*dlg, 1067)->setText("operator");
      FindControlAs<QLineEdit>(*dlg, 1068)->setText(QString::fromStdString(password));
      FindControlAs<QAbstractButton>(*dlg, 1070)->setChecked(savePassword);
      FindControlAs<QAbstractButton>(*dlg, 1)->click();
    });
  }
  // The terminal's identity answers the next record (the identity query).
  void AnswerIdentity() { simulator->QueueReplyFrame(simulator->BuildRecord("VQ", 0, identityName + "\n1.00.1\n")); }
  // Once the project is asked for (JV), the terminal sends its project
  // information and ends.
  std::thread SendProjectAfterJV() {
    return std::thread([this] {
      const auto end = std::chrono::steady_clock::now() + kPatience;
      while (std::chrono::steady_clock::now() < end) {
        for (const auto& r : simulator->GetRecords())
          if (r.kindName == "JV") {
            simulator->SendFrames({simulator->BuildRecord("PR", 1, "100\n0\n0\n0\n0\n"), EotFrame()});
            return;
          }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  // The terminal has the PC's end of transmission (it comes over its own
  // thread).
  bool WaitForEot() {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
      const auto received = simulator->GetReceived();
      if (!received.empty() && received.back().kindName == "EOT") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Click(TransferDialog& dlg, int id) { FindControlAs<QAbstractButton>(dlg, id)->click(); }
  TransferForm& Form(TransferDialog& dlg) { return dlg.Session().Form(); }

  AcceleratedClock clock{10};
  ScopedClock scoped{clock};
  LoginConfig login;  // operator / secret
  std::unique_ptr<TerminalSimulator> simulator;
  std::string identityName;
  uint16_t control = 0;
  uint16_t transfer = 0;
  CJVWinDoc* doc = nullptr;
  DProject* project = nullptr;
  std::string loginCaption;
  ProjectTransferRoads previousRoads;
};

TEST_F(TransferDialogRoads, SendLogsInWithTheTypedPasswordAndForgetsIt) {
  project->Pwd().SetText("stale");
  TransferDialog dlg(*root, doc);
  ASSERT_TRUE(dlg.Start());
  ASSERT_TRUE(dlg.Session().OnTimer());
  Form(dlg).checks[kAutoSwitch] = 1;
  Form(dlg).checks[kTestOnSend] = 0;
  dlg.ShowForm();
  // A terminal that cannot send parts keeps "Send complete project" on.
  EXPECT_TRUE(FindControlAs<QAbstractButton>(dlg, kComplete)->isChecked());
  EXPECT_EQ(FindControl(dlg, kComplete)->isEnabled(), dlg.Session().Capabilities().partial);
  AnswerIdentity();
  AnswerLogin("secret", false);
  Click(dlg, kSend);
  EXPECT_EQ(loginCaption, "TCP/IP Transfer");
  EXPECT_EQ(Form(dlg).Text(kStatus), "Ready");
  EXPECT_EQ(FindControlAs<QLabel>(dlg, kStatus)->text(), "Ready");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Sending " + doc->GetTitle());
  EXPECT_EQ(Form(dlg).Text(kVersion), "1.00.1 " + identityName);
  EXPECT_EQ(Form(dlg).Text(kPercent), "100%");
  EXPECT_FALSE(dlg.Session().IsBusy());
  // The login took the typed password; the project keeps none.
  ASSERT_TRUE(simulator->WaitForLogins(2, 30000));
  EXPECT_TRUE(simulator->GetLogins()[0].accepted);
  EXPECT_EQ(simulator->GetLogins()[0].command, "SWITCH_TO_TR");
  EXPECT_EQ(simulator->GetLogins()[1].command, "SWITCH_TO_RUN");
  EXPECT_EQ(project->Pwd().Get(), "");
  EXPECT_EQ(project->Uid().Get(), "operator");
  EXPECT_EQ(project->TCPIPTransferPort().Get(), transfer);
  const auto records = simulator->GetRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kindName, "VQ");
  EXPECT_EQ(records[1].kindName, "PM");
  EXPECT_TRUE(WaitForEot());
  // 2049 bytes went: 3 kB.
  EXPECT_EQ(FindControlAs<QLabel>(dlg, kByteCount)->text(), "3");
  EXPECT_EQ(g_options.complete, 1);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(TransferDialogRoads, StopEndsTheSendAborted) {
  TransferDialog dlg(*root, doc);
  ASSERT_TRUE(dlg.Start());
  ASSERT_TRUE(dlg.Session().OnTimer());
  Form(dlg).checks[kTestOnSend] = 0;
  Form(dlg).checks[kAutoSwitch] = 1;
  AnswerIdentity();
  // The terminal goes silent after the identity; Stop is pressed while the
  // dialog waits.
  simulator->QueueReplies({TerminalSimulator::Reply::Silent, TerminalSimulator::Reply::Silent,
                           TerminalSimulator::Reply::Silent, TerminalSimulator::Reply::Silent});
  AnswerLogin("secret", true);
  // Once the silent record has gone out, the user presses Stop.
  bool stopEnabled = false;
  bool stopped = false;
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (stopped || simulator->GetRecords().size() < 2) return;
    stopped = true;
    stopEnabled = FindControl(dlg, kStop)->isEnabled();
    Click(dlg, kStop);
  });
  stopper.start(10);
  Click(dlg, kSend);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(stopEnabled);
  EXPECT_EQ(Form(dlg).Text(kStatus), "Transmission aborted");
  EXPECT_EQ(project->Pwd().Get(), "secret");
  EXPECT_TRUE(WaitForEot());
  EXPECT_FALSE(FindControl(dlg, kStop)->isEnabled());
  EXPECT_TRUE(FindControl(dlg, kSend)->isEnabled());
}

// The program's roads: the project keeps the open dialog and prepares the
// engine, Stop reaches the project, and a closed dialog is forgotten.
int g_cancels = 0;
TEST_F(TransferDialogRoads, TheProjectKeepsTheOpenDialogAndTakesTheStop) {
  ProjectTransferRoads roads = kRoads;
  roads.prepare = [](DProject& p, TransferProgressSink* dialog, TransferFrame& f) { p.AttachTransferDialog(dialog, f); };
  roads.cancel = [](DProject& p, TransferFrame& f) {
    ++g_cancels;
    p.CancelTransfer(f);
  };
  InstallProjectTransferRoads(roads);
  g_cancels = 0;
  {
    TransferDialog dlg(*root, doc);
    ASSERT_TRUE(dlg.Start());
    EXPECT_EQ(project->GetTransferDialog(), &dlg.Session());
    dlg.Session().OnStop();
    EXPECT_EQ(g_cancels, 1);
  }
  EXPECT_EQ(project->GetTransferDialog(), nullptr);
}

TEST_F(TransferDialogRoads, ReceiveLeavesTheDocumentModifiedAndVerifyDoesNot) {
  doc->SetModifiedFlag(false);
  TransferDialog dlg(*root, doc);
  ASSERT_TRUE(dlg.Start());
  ASSERT_TRUE(dlg.Session().OnTimer());
  // Receive takes the whole project whatever the boxes say.
  Form(dlg).checks[kComplete] = 0;
  Form(dlg).checks[kAutoSwitch] = 1;
  AnswerLogin("secret", false);
  std::thread terminal = SendProjectAfterJV();
  Click(dlg, kReceive);
  terminal.join();
  EXPECT_EQ(Form(dlg).Text(kStatus), "Ready");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Receive " + doc->GetTitle());
  EXPECT_EQ(Form(dlg).Check(kComplete), 1);
  EXPECT_EQ(g_options.complete, 1);
  EXPECT_EQ(g_options.blocks, 1);
  EXPECT_TRUE(doc->IsModified());

  // Verify restores the flag it found.
  doc->SetModifiedFlag(false);
  simulator->ClearReceived();
  AnswerLogin("secret", false);
  terminal = SendProjectAfterJV();
  Click(dlg, kVerify);
  terminal.join();
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Verify " + doc->GetTitle());
  EXPECT_FALSE(doc->IsModified());

  // A received project is asked about before it is lost.
  doc->SetModifiedFlag(true);
  prompt.asked.clear();
  prompt.answer = PromptAnswer::Cancel;
  EXPECT_FALSE(doc->SaveModified());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text.rfind("Save changes to ", 0), 0u);
}

// A serial road first brings a baud rate that the project's terminal does
// not take (one set for another terminal, or a profile's) to the fastest one
// it takes, whether or not the road then goes on.
TEST_F(TransferDialogRoads, ASerialRoadFirstFitsTheBaudRateToTheTerminal) {
  Port().SetTCPIP(false);
  // No serial port to open: the verify's open fails at once.
  Profile::App().WriteProfileString("Serial ports", "COM1", "/nonexistent/jv-test-com1");
  prompt.answer = PromptAnswer::No;
  TransferDialog dlg(*root, doc);
  ASSERT_TRUE(dlg.Start());
  const uint32_t fastest = [&] {
    DJVPort fitted;
    fitted.Baudrate().Set(1);
    fitted.SelectFastestBaudrate();
    return fitted.Baudrate().Get();
  }();
  ASSERT_TRUE(Port().Baudrate().IsValidValue(fastest));
  for (int button : {kSend, kReceive, kVerify}) {
    SCOPED_TRACE(button);
    Port().Baudrate().Set(12345);
    ASSERT_FALSE(Port().Baudrate().IsValidValue(12345));
    Click(dlg, button);
    EXPECT_EQ(Port().Baudrate().Get(), fastest);
    // A rate the terminal takes stays as the user chose it.
    Port().Baudrate().Set(9600);
    Click(dlg, button);
    EXPECT_EQ(Port().Baudrate().Get(), 9600u);
  }
  EXPECT_TRUE(simulator->GetRecords().empty());
}

}  // namespace

/*
 * Builds the surroundings in which the setup tests run: a fixed clock, a fake terminal and codec,
 * a PLC driver with adjustable answers and, on request, a project that owns a setup. SetUp
 * prepares all but the project, so a test can still change the terminal, the codec or the answers
 * before MakeProject creates the setup parts. Their default values come from ApplyPartDefaults,
 * which the codec calls through a function that SetUp installs. The driver reads its answers from
 * one shared object, which SetUp resets for each test. The text helpers at the end move single
 * objects to and from the project text format.
 */
#include "SetupFixtures.h"

#include "model/core/TextFileContext.h"

namespace setuptest {

// Limits each row to 31 characters and all rows together to 200, both inclusive. One row of 32
// fails by itself, and shorter rows fail once they add up to 201. Either way the first row is the
// one reported, with code 1013.
int FakeSetupCodec::CheckLogonScript(DBase& connection, Property** failing) const {
  auto& c = static_cast<DSetupNetConn&>(connection);
  size_t total = 0, longest = 0;
  for (int row = 0; row < DSetupNetConn::kLogonRows; ++row) {
    size_t n = c.LogonScript(row).Get().size();
    total += n;
    longest = std::max(longest, n);
  }
  if (longest <= 31 && total <= 200) return 0;
  if (failing) *failing = &c.LogonScript(0);
  return 1013;
}

namespace {

// The project driver's recommended line settings (9600, 8, 1, 'N' without
// a driver), onto a port's parity, stop bits and data bits, and its baud rate
// when asked.
template <class Port>
void TakeDriverLineSettings(Port& port, bool baudToo) {
  // These values stand when no driver is current. The driver's port is received in p but not used,
  // since the callers choose the port themselves.
  int16_t p = 0, dataBits = 8, stopBits = 1;
  int32_t baud = 9600;
  char parity = 'N';
  if (DPLCDriver* driver = GetCurrentDriver()) driver->GetDefaultSerialCommPar(p, baud, dataBits, stopBits, parity);
  if (baudToo) port.Baudrate().Set(static_cast<uint32_t>(baud));
  // 'E' gives 3 and 'O' gives 2; any other letter, 'N' included, gives 1.
  port.Parity().SetValue(parity == 'E' ? 3 : parity == 'O' ? 2 : 1);
  port.StopBits().Set(static_cast<uint32_t>(stopBits));
  port.DataBits().Set(static_cast<uint32_t>(dataBits));
}

}  // namespace

// The object's type selects the branch, and a type without a branch is left unchanged. The codec
// is passed in because two of the defaults, the alarm list's length and the controller's port,
// depend on its settings.
void ApplyPartDefaults(DBase& object, const FakeSetupCodec& codec) {
  if (auto* c = dynamic_cast<DSetupClock*>(&object)) {
    c->Interval().Set(60);
    c->DateFormat().Set("YY-MM-DD");
    c->TimeFormat().Set("HH:MM:SS");
    c->StartWDay().SetValue(0);
    c->StartOrderWDay().SetValue(4);
    c->StartMonth().SetValue(3);
    c->StartHour().Set(2);
    c->StartAdjust().Set(1.0);
    c->EndWDay().SetValue(0);
    c->EndOrderWDay().SetValue(4);
    c->EndMonth().SetValue(10);
    c->EndHour().Set(3);
    c->EndAdjust().Set(-1.0);
  } else if (auto* c = dynamic_cast<DSetupCountry*>(&object)) {
    c->Language().SetValue(1);
    c->CharacterSet().SetValue(1);
  } else if (auto* u = dynamic_cast<DSetupUI*>(&object)) {
    u->Beep().Set(true);
    u->Repeat().Set(true);
    u->Luminance().Set(75);
    u->Speed().Set(20);
    u->Reverse().Set(false);
    u->ScreenSaveTime().Set(10);
    u->BgColor().Set(15);
    u->FgColor().Set(0);
    u->WindowColor().Set(3);
  } else if (auto* s = dynamic_cast<DSetupSystemSignals*>(&object)) {
    // Every signal and the command text empty.
    s->VisitProperties([](Property& p, const PropertyWalkerEntry&) {
      // Only signals and strings are emptied; properties of other kinds keep their values.
      if (p.IsKind(kKindIO) || p.IsKind(kKindString)) p.FromString("");
      return DBase::Visit::NextLevel;
    });
  } else if (auto* n = dynamic_cast<DSetupNoProt*>(&object)) {
    n->NoProtCtrl().FromString("");
    n->NoProtOn().FromString("");
  } else if (auto* o = dynamic_cast<DSetupOnline*>(&object)) {
    o->OnlineTimeCh().Set(true);
  } else if (auto* a = dynamic_cast<DSetupAlarm*>(&object)) {
    // The same property counts in kilobytes or in entries, depending on the codec, so the default
    // changes with the unit.
    a->ListLength().Set(codec.kilobytes ? 64 : 200);
  } else if (auto* d = dynamic_cast<DSetupDataBuffert*>(&object)) {
    d->Size().Set(16);
  } else if (auto* p = dynamic_cast<DSetupPrinter*>(&object)) {
    p->NewLine().SetValue(0);
    p->PageLength().Set(60);
    p->Handshake().SetValue(1);
    p->GrSize().SetValue(2);
    p->GrOrientation().SetValue(1);
    p->PrinterType().SetValue(2);
    p->PrinterPort().SetValue(1);
    p->PaperType().SetValue(1);
    p->TextOrientation().SetValue(1);
    p->ScreenDump().SetValue(1);
  } else if (auto* m = dynamic_cast<DSetupModem*>(&object)) {
    m->DialMode().SetValue(2);
    m->Init().Set("");
    m->TimeOut().Set(30);
  } else if (auto* d = dynamic_cast<DSetupDisk*>(&object)) {
    d->Size().Set(128);
    d->Extension().Set("SKV");
    d->Separator().Set(59);
  } else if (auto* card = dynamic_cast<DSetupCardPBDP*>(&object)) {
    card->IOAreaSize().Set(32);
  } else if (auto* card = dynamic_cast<DSetupCardMemory*>(&object)) {
    card->Use().SetValue(1);
    card->Manufacturer().SetValue(1);
    card->Size().SetValue(1);
  } else if (auto* plc = dynamic_cast<DPLCPort*>(&object)) {
    plc->Port().SetValue(codec.plcPortDefault);
    // The controller's baud rate is left as it is; only the DPortConfig branch below asks for the
    // driver's rate as well.
    TakeDriverLineSettings(*plc, false);
    plc->UseHJ71().Set(false);
    plc->Station().Set(0);
  } else if (auto* ptn = dynamic_cast<DPTNPort*>(&object)) {
    // The line settings are copied from a temporary controller port, and the port is chosen to
    // differ from the controller's: a controller on 3 gives 2, and any other value gives 3.
    DPLCPort controller;
    ptn->Port().SetValue(controller.Port().GetValue() == 3 ? 2 : 3);
    ptn->Baudrate().Set(controller.Baudrate().Get());
    ptn->Parity().SetValue(controller.Parity().GetValue());
    ptn->StopBits().Set(controller.StopBits().Get());
    ptn->DataBits().Set(controller.DataBits().Get());
    ptn->Station().Set(0);
  } else if (auto* net = dynamic_cast<DNetPort*>(&object)) {
    net->Port().SetValue(2);
    net->Baudrate().Set(38400);
    net->Parity().SetValue(1);
    net->StopBits().Set(1);
    net->DataBits().Set(8);
    net->Station().SetValue(1);
  } else if (auto* config = dynamic_cast<DPortConfig*>(&object)) {
    TakeDriverLineSettings(*config, true);
  } else if (auto* sel = dynamic_cast<DPortSel*>(&object)) {
    // The same starting ports as in the port selection tests' own codec: function 4 on 3 and, of
    // the others, 1, 2, 3 and 5 on 2.
    const int32_t ports[] = {2, 2, 2, 3, 2, 1, 1, 1, 1};
    for (int f = 1; f <= 9; ++f) sel->GetFunctionProperty(f)->SetValue(ports[f - 1]);
  } else if (auto* conn = dynamic_cast<DSetupNetConn*>(&object)) {
    conn->TerminalAddress().Set("192.168.1.1");
    conn->Subnetmask().Set("255.255.255.0");
    conn->Gateway().Set("0.0.0.0");
    conn->DNS1().Set("0.0.0.0");
    conn->DNS2().Set("0.0.0.0");
    conn->UseLogonScript().Set(false);
    conn->ConnectAtBoot().Set(true);
    conn->ModemEnabled().Set(false);
    conn->SerialProtocol().SetValue(0);
    conn->ActAsServer().Set(0);
    conn->RequestRemoteAddress().Set(true);
    conn->RequestedRemoteAddress().Set("0.0.0.0");
    conn->OldRequestedRemoteAddress().Set("192.168.98.2");
    conn->RequestLocalAddress().Set(true);
    conn->RequestedLocalAddress().Set("0.0.0.0");
    conn->OldRequestedLocalAddress().Set("192.168.98.1");
    conn->Security().SetValue(1);
    conn->UseVJCompression().Set(true);
    conn->UseRemoteAsGW().Set(false);
  } else if (auto* account = dynamic_cast<DSetupNetAccount*>(&object)) {
    // A new account has the first two rights and lacks the other two.
    account->SetRight(0, true);
    account->SetRight(1, true);
    account->SetRight(2, false);
    account->SetRight(3, false);
  }
}

// ---------------------------------------------------------------- terminal

FakeSetupTerminal::FakeSetupTerminal() { SetColors(16); }

// A getter that is neither listed here nor given a codec of its own answers null, so a new setup
// part needs its getter added. Tests take single ones away again with Drop.
void FakeSetupTerminal::UseEverySetupCodec() {
  using G = CodecGetter;
  for (G g : {G::DSetupCodec, G::DSetupAlarmCodec, G::DSetupCardXQ128ECodec, G::DSetupCardXQ64ECodec,
              G::DSetupCardMemoryCodec, G::DSetupCardPBDPCodec, G::DSetupClockCodec, G::DSetupNoProtCodec,
              G::DSetupCountryCodec, G::DSetupDataBuffertCodec, G::DSetupDiskCodec, G::DSetupExpansionPortsCodec,
              G::DSetupIndexCodec, G::DSetupModemCodec, G::DSetupOnlineCodec, G::DSetupPrinterCodec,
              G::DSetupSystemSignalsCodec, G::DSetupUICodec, G::DSetupNetServicesCodec, G::DSetupNetConnCodec,
              G::DSetupNetAccountCodec, G::DNetPortCodec, G::DJVPortCodec, G::DPLCPortCodec, G::DPTNPortCodec,
              G::RS232Codec, G::RS422Codec, G::DPortSelCodec})
    Use(g);
}

// ---------------------------------------------------------------- project

bool SetupProject::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  // Makes the two default colours visible as properties of the project, found by their keys.
  static constexpr WalkerRow rows[] = {Prop<SetupProject, &SetupProject::defaultBg>(),
                                       Prop<SetupProject, &SetupProject::defaultFg>()};
  return WalkRows(rows, object, index, entry);
}

// ---------------------------------------------------------------- driver

DriverAnswers& Answers() {
  // One object for the whole program, so that the driver's entry points, which capture nothing,
  // can read what a test has set.
  static DriverAnswers answers;
  return answers;
}

std::unique_ptr<DPLCDriver> MakeSetupDriver() {
  // Starts from the general test driver's entry points and replaces three; the rest keep their
  // behaviour.
  LdEntryPoints e = test_driver::EntryPoints();
  // Only functions 4 and 2 can be switched off by a test; all others count as supported.
  e.IsFunctionSupported = [](int32_t, int16_t f) -> int16_t {
    if (f == 4) return Answers().clockFunction;
    if (f == 2) return Answers().transparentMode;
    return 1;
  };
  // One answer covers all functions and ports, so a test allows or refuses them together.
  e.IsFunctionValidOnPort = [](int32_t, int16_t, int16_t) -> int16_t { return Answers().allowsPorts; };
  // The answers are read at each call, so a test can change them after the driver has been made,
  // as the port tests do inside a loop.
  e.GetDefaultSerialCommPar = [](int32_t, int16_t* port, int32_t* baud, int16_t* dataBits, int16_t* stopBits,
                                 char* parity) -> int16_t {
    *port = Answers().port;
    *baud = Answers().baud;
    *dataBits = Answers().dataBits;
    *stopBits = Answers().stopBits;
    *parity = Answers().parity;
    return 1;
  };
  return std::make_unique<DPLCDriver>(e, "setup_test_drv");
}

// ---------------------------------------------------------------- fixture

void SetupTest::SetUp() {
  Clock::Install(&clock);
  // A fixed date keeps results that contain the current date the same on each run.
  clock.SetDate({2026, 3, 14});
  RegisterModelCoreTypes();
  RegisterTerminalSetupTypes();
  test_driver::Reset();
  // The answers are shared between tests, so whatever the previous test changed is set back here.
  Answers() = DriverAnswers{};
  terminal.UseEverySetupCodec();
  // The function refers to the terminal's codec and does not copy its settings, so changes a test
  // makes before the defaults are applied still count.
  terminal.codec.defaults = [this](DBase& o) { ApplyPartDefaults(o, terminal.codec); };
  driver = MakeSetupDriver();
  context.SetTerminal(&terminal);
  context.SetDriver(driver.get());
  testsupport::ResetDataModelModes();
}

void SetupTest::TearDown() {
  // The context lets go of the project before it is destroyed, so that nothing reaches a dead
  // project through it.
  context.SetProject(nullptr);
  project.reset();
  testsupport::ResetDataModelModes();
  SetConversionTerminal(nullptr);
  SetConversionDriver(nullptr);
  // The installed clock is a member of the fixture and goes away with it, so it must not stay
  // installed.
  Clock::Install(nullptr);
}

SetupProject& SetupTest::MakeProject() {
  project = std::make_unique<SetupProject>();
  context.SetProject(project->Handle());
  // The members come last, so that the setup is built while its project is already the current
  // one.
  project->CreateMembers();
  return *project;
}

// ---------------------------------------------------------------- text helpers

std::string ExportText(DBase& object) {
  TextFileContext out;
  out.OpenMemory();
  EXPECT_TRUE(object.ExportText(out));
  return out.TakeText();
}

std::vector<std::string> ExportedLines(DBase& object) {
  TextFileContext out;
  out.OpenMemory();
  object.ExportProperties(out);
  std::vector<std::string> lines;
  std::string text = out.TakeText();
  size_t pos = 0;
  while (pos < text.size()) {
    // The last line may lack its newline. Then end is npos, substr takes the rest of the text, and
    // the position moves to the end, which stops the loop.
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    // These lines come from the base object and not from the setup part under test. A line is
    // dropped when it begins with one of the keys; the same text further on does not count.
    if (line.rfind("CreateTime=", 0) == 0 || line.rfind("ModTime=", 0) == 0 || line.rfind("Doc=", 0) == 0) continue;
    lines.push_back(line);
  }
  return lines;
}

void ImportInto(DBase& object, const std::string& text) {
  TextFileContext in;
  in.OpenText(text, "setup.txt");
  in.NextLine();
  in.NextLine();
  in.EnterSection();
  // The import cache is shared by all objects, so it is cleared before each import to keep an
  // earlier one from affecting the result.
  DBase::ResetImportCache();
  object.ImportText(in);
}

}  // namespace setuptest

/*
 * Describes, resets and prints the settings of the three serial ports of the terminal setup. The
 * descriptors tie each setting to its key and, where it has one, to the codec that supplies its
 * rules, and the walkers list the settings class by class. For a printout each port's PrintBody
 * passes its heading, its leading lines and its station to the shared PrintPort, which adds the
 * line settings between them. The network port also depends on the current terminal, which decides
 * whether it is supported.
 */
#include "terminal/setup/DCommPort.h"

#include "model/core/CurrentContext.h"

namespace {
// The line settings ask the controller port's codec, in every port.
constexpr RulesGetter kControllerRules = &SetupCodecOf<CodecGetter::DPLCPortCodec>;
// These two getters serve only the Station settings of their ports; the line settings of the same
// ports still go through kControllerRules.
constexpr RulesGetter kPTNRules = &SetupCodecOf<CodecGetter::DPTNPortCodec>;
constexpr RulesGetter kNetRules = &SetupCodecOf<CodecGetter::DNetPortCodec>;
}  // namespace

// ---------------------------------------------------------------- line settings

const ClassInfo DCommPort::classInfo = {"DCommPort", 0, nullptr};

const PropertyDesc DCommPort::kPort{.key = "Port", .rules = kControllerRules, .choices = &props::kPortChoices};
const PropertyDesc DCommPort::kBaudrate{.key = "Baudrate", .keywordKind = kKindBaudrate, .rules = kControllerRules};
const PropertyDesc DCommPort::kParity{.key = "Parity", .keywordKind = kKindParity, .rules = kControllerRules,
                                      .choices = &props::kParityChoices};
// Stop bits name no rules getter, so unlike the other four line settings they are not tied to a
// codec here.
const PropertyDesc DCommPort::kStopBits{.key = "StopBits"};
const PropertyDesc DCommPort::kDataBits{.key = "DataBits", .rules = kControllerRules};

bool DCommPort::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DCommPort;
  // Only the settings of this level belong here; each derived port lists its additions in a walker
  // of its own.
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_Port>(), Prop<C, &C::m_Baudrate>(), Prop<C, &C::m_Parity>(),
                                       Prop<C, &C::m_StopBits>(), Prop<C, &C::m_DataBits>()};
  return WalkRows(rows, object, index, entry);
}

bool DCommPort::PrintPort(PrintContext& ctx, uint32_t headingId, std::span<const SetupListItem> first, bool withPort,
                          const SetupListItem& station) {
  using C = DCommPort;
  using K = SetupListKind;
  // The port line must stay first, because PrintPort drops it by skipping one item. The rest
  // follows the printed order, with parity last, which differs from the order in the walker.
  static constexpr SetupListItem lineSettings[] = {
      ListItem<C, &C::m_Port>(K::Value, 15041),     ListItem<C, &C::m_Baudrate>(K::Value, 15042),
      ListItem<C, &C::m_DataBits>(K::Value, 15045), ListItem<C, &C::m_StopBits>(K::Value, 15044),
      ListItem<C, &C::m_Parity>(K::Value, 15043),
  };
  std::span<const SetupListItem> lines(lineSettings);
  // The parts print from left to right and the first one that answers false stops the rest.
  // Without the port line, subspan(1) leaves four lines: baud rate, data bits, stop bits and
  // parity.
  return setuppart::PrintListItem(*this, ctx, ListSection(headingId)) && setuppart::PrintListing(*this, ctx, first) &&
         setuppart::PrintListing(*this, ctx, withPort ? lines : lines.subspan(1)) &&
         setuppart::PrintListItem(*this, ctx, station);
}

// The values repeat the member initializers in the class, so a reset port has the same line
// settings as a newly declared one; change both together. The base reset runs first, so the values
// set here are the ones that remain.
void DCommPort::Reset() {
  DSetupObject::Reset();
  m_Port.SetValue(1);
  m_Baudrate.Set(9600);
  m_Parity.SetValue(1);
  m_StopBits.Set(1);
  m_DataBits.Set(8);
}

// ---------------------------------------------------------------- controller port

const PropertyDesc DPLCPort::kUseHJ71{.key = "UseHJ71", .rules = kControllerRules};
const PropertyDesc DPLCPort::kStation{.key = "Station", .keywordKind = kKindStation, .rules = kControllerRules};
const PropertyDesc DPLCPort::kThisNode{.key = "ThisNode", .keywordKind = kKindStation, .rules = kControllerRules};

JV_IMPLEMENT_DATA_CLASS(DPLCPort)

bool DPLCPort::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DPLCPort;
  // ThisNode has to be in the walk even though the printout leaves it out.
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_UseHJ71>(), Prop<C, &C::m_Station>(), Prop<C, &C::m_ThisNode>()};
  return WalkRows(rows, object, index, entry);
}

bool DPLCPort::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // "ThisNode" is never listed.
  static constexpr SetupListItem first[] = {ListItem<DPLCPort, &DPLCPort::m_UseHJ71>(SetupListKind::YesNo, 15061)};
  return PrintPort(ctx, 15060, first, true, ListItem<DPLCPort, &DPLCPort::m_Station>(SetupListKind::Value, 15062));
}

// UseHJ71 is read before the codec defaults are applied, since they may overwrite it, and put back
// afterwards. Nothing else is saved, so a station or line setting chosen by the user can change
// here.
void DPLCPort::ReapplyDriverDefaults() {
  bool useHJ71 = m_UseHJ71.Get();
  ApplyCodecDefaults();
  m_UseHJ71.Set(useHJ71);
}

// ---------------------------------------------------------------- printer/transparent/no-protocol port

const PropertyDesc DPTNPort::kStation{.key = "Station", .keywordKind = kKindStation, .rules = kPTNRules};

JV_IMPLEMENT_DATA_CLASS(DPTNPort)

bool DPTNPort::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DPTNPort, &DPTNPort::m_Station>()};
  return WalkRows(rows, object, index, entry);
}

bool DPTNPort::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // The empty list means that this port has no lines of its own before the line settings, so the
  // port line directly follows the heading.
  return PrintPort(ctx, 15080, {}, true, ListItem<DPTNPort, &DPTNPort::m_Station>(SetupListKind::Value, 15081));
}

// ---------------------------------------------------------------- network port

const EnumChoiceTable DNetPort::kStations{{1, "None", 11350, nullptr},   {2, "Master", 11351, nullptr},
                                          {3, "Slave1", 11352, nullptr}, {4, "Slave2", 11353, nullptr},
                                          {5, "Slave3", 11354, nullptr}, {6, "Slave4", 11355, nullptr},
                                          {7, "Slave5", 11356, nullptr}, {8, "Slave6", 11357, nullptr},
                                          {9, "Slave7", 11358, nullptr}};
// Here the station is a choice from a table, not a number as in the other two ports. The stored
// value is not the slave number: 1 is none, 2 the master, and slave n has the value n + 2, so
// Slave3 is stored as 5 and Slave7 as 9.
const PropertyDesc DNetPort::kStation{.key = "Station", .rules = kNetRules, .choices = &kStations};

JV_IMPLEMENT_DATA_CLASS(DNetPort)

bool DNetPort::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DNetPort, &DNetPort::m_Station>()};
  return WalkRows(rows, object, index, entry);
}

bool DNetPort::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // The network port has no port line.
  return PrintPort(ctx, 15100, {}, false, ListItem<DNetPort, &DNetPort::m_Station>(SetupListKind::Value, 15101));
}

// Without a current terminal the answer is false. The pointer is tested before the generation is
// asked, so the order of the conditions matters.
bool DNetPort::IsSupported() const {
  TerminalModel* terminal = GetCurrentTerminal();
  return SetupPart::IsSupported() && terminal && !terminal->IsFourthGeneration();
}

/*
 * Holds the PC's transfer settings, gives them defaults and moves them to and from the user
 * profile. Construction and Reset share one set of defaults, in which the baud rate is not fixed
 * but is the fastest one the check accepts. Reading and writing run over one table of profile
 * keys, so a setting added there takes part in both. The protocol choice is a plain flag outside
 * the properties and is handled separately in each direction.
 */
#include "terminal/setup/DJVPort.h"

#include "platform/Profile.h"
#include "terminal/setup/SetupPart.h"

namespace {
constexpr RulesGetter kRules = &SetupCodecOf<CodecGetter::DJVPortCodec>;
// Must stay in falling order, because the search takes the first rate that passes.
constexpr uint32_t kFastBaudrates[] = {57600, 38400, 19200};
constexpr uint32_t kSafeBaudrate = 9600;
}  // namespace

const EnumChoiceTable DJVPort::kPorts{{1, "COM1", 11300, nullptr}, {2, "COM2", 11301, nullptr},
                                      {3, "COM3", 11302, nullptr}, {4, "COM4", 11303, nullptr},
                                      {5, "COM5", 11307, nullptr}, {6, "COM6", 11308, nullptr},
                                      {7, "COM7", 11309, nullptr}, {8, "COM8", 11310, nullptr},
                                      {9, "COM9", 11311, nullptr}};
const PropertyDesc DJVPort::kJVPortDesc{.key = "JVPort", .rules = kRules, .validWithoutRules = true, .choices = &kPorts};
const PropertyDesc DJVPort::kBaudrate{.key = "Baudrate", .keywordKind = kKindBaudrate, .rules = kRules,
                                      .validWithoutRules = true};
// Parity and stop bits name no rules, so they are not tied to the transfer-port codec as the other
// settings are.
const PropertyDesc DJVPort::kParity{.key = "Parity", .keywordKind = kKindParity, .choices = &props::kParityChoices};
const PropertyDesc DJVPort::kStopBits{.key = "StopBits"};
const PropertyDesc DJVPort::kDataBits{.key = "DataBits", .rules = kRules, .validWithoutRules = true};
const PropertyDesc DJVPort::kRetries{.key = "Retries", .rules = kRules, .validWithoutRules = true};
const PropertyDesc DJVPort::kTimeout{.key = "Timeout", .rules = kRules, .validWithoutRules = true};

JV_IMPLEMENT_DATA_CLASS(DJVPort)

DJVPort::DJVPort() { ApplyDefaults(); }

bool DJVPort::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DJVPort;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_JVPort>(),   Prop<C, &C::m_Baudrate>(), Prop<C, &C::m_Parity>(),
                                       Prop<C, &C::m_StopBits>(), Prop<C, &C::m_DataBits>(), Prop<C, &C::m_Retries>(),
                                       Prop<C, &C::m_Timeout>()};
  return WalkRows(rows, object, index, entry);
}

// The protocol flag is not touched, so a port set to TCP/IP remains so after a Reset.
void DJVPort::ApplyDefaults() {
  m_JVPort.SetValue(1);
  m_Parity.SetValue(1);
  m_StopBits.Set(1);
  m_DataBits.Set(8);
  m_Retries.Set(3);
  m_Timeout.Set(10000);
  m_Baudrate.Set(FastestAcceptedBaudrate());
}

// If the terminal refuses 57600 but takes 38400, the answer is 38400. With no project open every
// check passes, so it is 57600. The fallback of 9600 is returned without being checked.
uint32_t DJVPort::FastestAcceptedBaudrate() const {
  for (uint32_t rate : kFastBaudrates)
    if (m_Baudrate.IsValidValue(rate)) return rate;
  return kSafeBaudrate;
}

void DJVPort::Reset() {
  DBase::Reset();
  ApplyDefaults();
}

int DJVPort::SelectFastestBaudrate() {
  // A valid rate is kept even if a faster one would pass: an accepted 9600 stays 9600.
  if (m_Baudrate.IsValidValue(m_Baudrate.Get())) return 0;
  m_Baudrate.Set(FastestAcceptedBaudrate());
  return 1;
}

void DJVPort::SetProtocolName(std::string_view name) { tcpip_ = name == kTCPIPName; }

// ---------------------------------------------------------------- the profile

namespace {

// The profile keys of the settings, in the order they are read and written.
struct ProfileKey {
  const char* key;
  // Returns the common base type, so that the loops can treat choices and numbers alike as text.
  Property& (*get)(DJVPort&);
};
// These names are the profile's own and differ in places from the descriptors' keys, such as
// "Port" for JVPort and "Databits" for DataBits. Changing one would lose the values users have
// stored under it.
const ProfileKey kProfileKeys[] = {
    {"Port", [](DJVPort& p) -> Property& { return p.JVPort(); }},
    {"Baudrate", [](DJVPort& p) -> Property& { return p.Baudrate(); }},
    {"Parity", [](DJVPort& p) -> Property& { return p.Parity(); }},
    {"Databits", [](DJVPort& p) -> Property& { return p.DataBits(); }},
    {"Stopbits", [](DJVPort& p) -> Property& { return p.StopBits(); }},
    {"Retries", [](DJVPort& p) -> Property& { return p.Retries(); }},
    {"Timeout", [](DJVPort& p) -> Property& { return p.Timeout(); }},
};
constexpr const char* kProtocolKey = "TransferProtocol";

}  // namespace

void ReadTransferSettings(DJVPort& port, const Profile& profile) {
  for (const ProfileKey& k : kProfileKeys) {
    Property& p = k.get(port);
    // The present value serves as the default text, so a missing key hands the setting its own
    // value back.
    p.FromString(profile.GetProfileString(DJVPort::kSection, k.key, p.ToString()));
  }
  // Here a missing key does not keep the present state: the default is the serial name, so a port
  // set to TCP/IP before the call goes back to serial.
  port.SetProtocolName(profile.GetProfileString(DJVPort::kSection, kProtocolKey, DJVPort::kSerialName));
}

bool WriteTransferSettings(const DJVPort& port, Profile& profile) {
  // The getters need a non-const port, but only ToString is called through them, to read the
  // values.
  DJVPort& p = const_cast<DJVPort&>(port);
  bool ok = true;
  // The write stands before "&& ok" so that one failed key does not keep the remaining ones from
  // being written; the answer is still false.
  for (const ProfileKey& k : kProfileKeys)
    ok = profile.WriteProfileString(DJVPort::kSection, k.key, k.get(p).ToString()) && ok;
  return profile.WriteProfileString(DJVPort::kSection, kProtocolKey, port.GetProtocolName()) && ok;
}

// These two overloads work on the application's own profile.
void ReadTransferSettings(DJVPort& port) { ReadTransferSettings(port, Profile::App()); }
bool WriteTransferSettings(const DJVPort& port) { return WriteTransferSettings(port, Profile::App()); }

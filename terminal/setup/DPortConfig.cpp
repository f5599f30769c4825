/*
 * Describes the line settings of a serial port and adds the port type to the copy and compare
 * steps, since the walker does not visit it. The walker names the four settings, and
 * AssignLineSettings reuses it to move them between two configurations without touching the port
 * type. The settings are also exchanged with serial port objects and printed in the setup listing.
 */
#include "terminal/setup/DPortConfig.h"

#include "terminal/setup/DCommPort.h"

#include "print/PrintContext.h"

namespace {
constexpr RulesGetter kRules = &SetupCodecOf<CodecGetter::RS232Codec>;
}  // namespace

const PropertyDesc DPortConfig::kBaudrate{.key = "Baudrate", .keywordKind = kKindBaudrate, .rules = kRules};
const PropertyDesc DPortConfig::kParity{.key = "Parity", .keywordKind = kKindParity, .rules = kRules,
                                        .choices = &props::kParityChoices};
const PropertyDesc DPortConfig::kStopBits{.key = "StopBits"};
const PropertyDesc DPortConfig::kDataBits{.key = "DataBits", .rules = kRules};

JV_IMPLEMENT_DATA_CLASS(DPortConfig)

bool DPortConfig::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DPortConfig;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_Baudrate>(), Prop<C, &C::m_Parity>(), Prop<C, &C::m_StopBits>(),
                                       Prop<C, &C::m_DataBits>()};
  return WalkRows(rows, object, index, entry);
}

DBase* DPortConfig::CreateSameType() const {
  // A new object starts as RS-232C, so the type is carried over; otherwise a sibling made from the
  // RS-422 port would report type id 106 instead of 107.
  auto* fresh = new DPortConfig;
  fresh->SetPortType(portType_);
  return fresh;
}

DBase* DPortConfig::CopyFrom(const DBase& other) {
  SetupPart::CopyFrom(other);
  // The port type is not a walked property, so it is copied by hand; a source of another class
  // leaves it as it is.
  if (auto* o = dynamic_cast<const DPortConfig*>(&other)) portType_ = o->portType_;
  return this;
}

bool DPortConfig::Compare(const DBase& other) {
  auto* o = dynamic_cast<const DPortConfig*>(&other);
  // Two ports with equal line settings still compare unequal when one is 106 and the other 107.
  return SetupPart::Compare(other) && o && o->portType_ == portType_;
}

bool DPortConfig::LineSettingsDiffer(const DPortConfig& other) const {
  return !m_Baudrate.Equals(other.m_Baudrate) || !m_Parity.Equals(other.m_Parity) ||
         !m_StopBits.Equals(other.m_StopBits) || !m_DataBits.Equals(other.m_DataBits);
}

void DPortConfig::AssignLineSettings(const DPortConfig& other) {
  AssignProperties(*this, other, &OwnPropertyWalker);
}

void DPortConfig::TakeLineSettingsOf(DCommPort& port) {
  m_Baudrate.Assign(port.Baudrate());
  m_Parity.Assign(port.Parity());
  m_StopBits.Assign(port.StopBits());
  m_DataBits.Assign(port.DataBits());
}

void DPortConfig::GiveLineSettingsTo(DCommPort& port) {
  port.Baudrate().Assign(m_Baudrate);
  port.Parity().Assign(m_Parity);
  port.StopBits().Assign(m_StopBits);
  port.DataBits().Assign(m_DataBits);
}

bool DPortConfig::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  using C = DPortConfig;
  using K = SetupListKind;
  static constexpr SetupListItem items[] = {
      ListItem<C, &C::m_Baudrate>(K::Value, 15042),
      ListItem<C, &C::m_DataBits>(K::Value, 15045),
      ListItem<C, &C::m_StopBits>(K::Value, 15044),
      ListItem<C, &C::m_Parity>(K::Value, 15043),
  };
  return setuppart::PrintListItem(*this, ctx, ListSection(portType_ == kRS232 ? 12005 : 12006)) &&
         setuppart::PrintListing(*this, ctx, items);
}

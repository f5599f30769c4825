/*
 * Defines the choice tables, property descriptors, walkers and listing rows of the printer, modem
 * and disk setup. A choice table ties the stored code to its text and a text id, a descriptor
 * points to that table and to the codec's rules, and the walker row leads from an object to the
 * property built on the descriptor. The modem also replaces the shared copy step, because its size
 * has to be worked out again afterwards.
 */
#include "terminal/setup/DSetupPeripherals.h"

namespace {
// One getter for each part: a descriptor given the wrong one would take its rules from another
// part's codec.
constexpr RulesGetter kPrinterRules = &SetupCodecOf<CodecGetter::DSetupPrinterCodec>;
constexpr RulesGetter kModemRules = &SetupCodecOf<CodecGetter::DSetupModemCodec>;
constexpr RulesGetter kDiskRules = &SetupCodecOf<CodecGetter::DSetupDiskCodec>;
}  // namespace

// ---------------------------------------------------------------- printer

const EnumChoiceTable DSetupPrinter::kHandshakes{{1, "XON/XOFF", 11700, nullptr}, {2, "RTS/CTS", 11701, nullptr}};
// Codes start at 0 here and at 1 in the printer's other tables, which is why the descriptor of
// this property needs its own invalid value.
const EnumChoiceTable DSetupPrinter::kNewLines{
    {0, "CR/LF", 11648, nullptr}, {1, "CR", 11649, nullptr}, {2, "LF", 11650, nullptr}, {3, "None", 11651, nullptr}};
// These entries have 0 in the place where the other tables give a text id.
const EnumChoiceTable DSetupPrinter::kGrSizes{
    {1, "Single", 0, nullptr}, {2, "Double", 0, nullptr}, {3, "Triple", 0, nullptr}, {4, "Quadrouple", 0, nullptr}};
// Shared by the graphics and the text orientation, so a change to this table affects both
// properties.
const EnumChoiceTable DSetupPrinter::kOrientations{{1, "Portrait", 10352, nullptr}, {2, "LandScape", 10353, nullptr}};
// Files hold "HP PLC 5"; the display text is "HP PCL 5".
const EnumChoiceTable DSetupPrinter::kPrinterTypes{
    {1, "None", 10240, nullptr}, {2, "StandardText", 10241, nullptr}, {3, "HP PLC 5", 10242, nullptr}};
const EnumChoiceTable DSetupPrinter::kPrinterPorts{{1, "NoProtTranspPrinter", 10256, nullptr},
                                                   {2, "Centronics", 10257, nullptr}};
// The text ids run along with the codes: code n has id 10271 + n, so A4 (1) has 10272 and
// Ofuku-hagaki (14) has 10285.
const EnumChoiceTable DSetupPrinter::kPaperTypes{
    {1, "A4", 10272, nullptr},     {2, "A3", 10273, nullptr},        {3, "Letter", 10274, nullptr},
    {4, "Legal", 10275, nullptr},  {5, "Ledger", 10276, nullptr},    {6, "Executive", 10277, nullptr},
    {7, "Com-10", 10278, nullptr}, {8, "Monarch", 10279, nullptr},   {9, "C5", 10280, nullptr},
    {10, "B5", 10281, nullptr},    {11, "DL", 10282, nullptr},       {12, "JIS B5", 10283, nullptr},
    {13, "Hagaki", 10284, nullptr}, {14, "Ofuku-hagaki", 10285, nullptr}};
const EnumChoiceTable DSetupPrinter::kScreenDumps{{1, "Normal", 10320, nullptr}, {2, "Inverted", 10321, nullptr}};

const PropertyDesc DSetupPrinter::kHandshake{.key = "Handshake", .rules = kPrinterRules, .choices = &kHandshakes};
// 0 ("CR/LF") is a choice: only -1 is no value.
const PropertyDesc DSetupPrinter::kNewLine{.key = "NewLine", .rules = kPrinterRules, .choices = &kNewLines,
                                           .invalidValue = -1};
// A plain number without a choice table, so no code list limits it here.
const PropertyDesc DSetupPrinter::kPageLength{.key = "PageLength", .rules = kPrinterRules};
const PropertyDesc DSetupPrinter::kGrSize{.key = "GrSize", .rules = kPrinterRules, .choices = &kGrSizes};
const PropertyDesc DSetupPrinter::kGrOrientation{.key = "GrOrientation", .rules = kPrinterRules,
                                                 .choices = &kOrientations};
const PropertyDesc DSetupPrinter::kTextOrientation{.key = "TextOrientation", .rules = kPrinterRules,
                                                   .choices = &kOrientations};
const PropertyDesc DSetupPrinter::kPrinterType{.key = "PrinterType", .rules = kPrinterRules,
                                               .choices = &kPrinterTypes};
const PropertyDesc DSetupPrinter::kPrinterPort{.key = "PrinterPort", .rules = kPrinterRules,
                                               .choices = &kPrinterPorts};
const PropertyDesc DSetupPrinter::kPaperType{.key = "PaperType", .rules = kPrinterRules, .choices = &kPaperTypes};
const PropertyDesc DSetupPrinter::kScreenDump{.key = "ScreenDump", .rules = kPrinterRules, .choices = &kScreenDumps};
const PropertyDesc DSetupPrinter::kIOPrinterDisable{.key = "IOPrinterDisable", .rules = kPrinterRules};

JV_IMPLEMENT_DATA_CLASS(DSetupPrinter)

bool DSetupPrinter::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupPrinter;
  // Every property of the printer needs a row, as WalkRows is given nothing else to find the
  // members by. The index passed in by the caller is handled together with these rows, so the
  // order of the rows matters to anyone who walks by index.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Handshake>(),       Prop<C, &C::m_NewLine>(),     Prop<C, &C::m_PageLength>(),
      Prop<C, &C::m_GrSize>(),          Prop<C, &C::m_GrOrientation>(), Prop<C, &C::m_TextOrientation>(),
      Prop<C, &C::m_PrinterType>(),     Prop<C, &C::m_PrinterPort>(), Prop<C, &C::m_PaperType>(),
      Prop<C, &C::m_ScreenDump>(),      Prop<C, &C::m_IOPrinterDisable>(),
  };
  return WalkRows(rows, object, index, entry);
}

// ---------------------------------------------------------------- modem

const EnumChoiceTable DSetupModem::kDialModes{{1, "Pulse", 10336, nullptr}, {2, "Tone", 10337, nullptr}};
const PropertyDesc DSetupModem::kControlBlockReg{.key = "ControlBlockReg", .rules = kModemRules};
// The limit of 40 is set in the descriptor itself and applies equally to the phone numbers below.
const PropertyDesc DSetupModem::kInit{.key = "Init", .rules = kModemRules, .maxLength = 40};
const PropertyDesc DSetupModem::kDialMode{.key = "DialMode", .rules = kModemRules, .choices = &kDialModes};
const PropertyDesc DSetupModem::kTimeOut{.key = "TimeOut", .rules = kModemRules};
// All ten phone strings are built on this one descriptor. They share its key, so the key alone
// does not tell one number from another.
const PropertyDesc DSetupModem::kPhoneNo{.key = "PhoneNo", .rules = kModemRules, .maxLength = 40};

JV_IMPLEMENT_DATA_CLASS(DSetupModem)

bool DSetupModem::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupModem;
  // The phone numbers take a single array row that carries the count of ten, where the other
  // members have a row each.
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_ControlBlockReg>(), Prop<C, &C::m_Init>(),    Prop<C, &C::m_DialMode>(),
      Prop<C, &C::m_TimeOut>(),         PropArray<C, &C::m_PhoneNo, kPhoneNumbers>(),
  };
  return WalkRows(rows, object, index, entry);
}

// Adds one step to the shared copy and returns this object, as the base signature asks.
DBase* DSetupModem::CopyFrom(const DBase& other) {
  // The call names the base explicitly; an unqualified call would come back to this override and
  // recurse.
  SetupPart::CopyFrom(other);
  // Must follow the base copy, so that the size is worked out for the values just taken over and
  // not for the earlier ones.
  RecomputeSize();
  return this;
}

// ---------------------------------------------------------------- disk

const PropertyDesc DSetupDisk::kSize{.key = "Size", .keywordKind = kKindSize, .rules = kDiskRules};
const PropertyDesc DSetupDisk::kExtension{.key = "Extension", .rules = kDiskRules};
const PropertyDesc DSetupDisk::kSeparator{.key = "Separator", .rules = kDiskRules};

JV_IMPLEMENT_DATA_CLASS(DSetupDisk)

bool DSetupDisk::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DSetupDisk;
  static constexpr WalkerRow rows[] = {Prop<C, &C::m_Size>(), Prop<C, &C::m_Extension>(), Prop<C, &C::m_Separator>()};
  return WalkRows(rows, object, index, entry);
}

std::span<const SetupListItem> DSetupDisk::ListingItems() {
  using C = DSetupDisk;
  using K = SetupListKind;
  // Opens with a section line where the online and no-protocol parts use a heading. The kind Value
  // covers the numbers as well as the extension text.
  static constexpr SetupListItem items[] = {
      ListSection(15170),
      ListItem<C, &C::m_Size>(K::Value, 15171),
      ListItem<C, &C::m_Extension>(K::Value, 15172),
      ListItem<C, &C::m_Separator>(K::Value, 15173),
  };
  return items;
}

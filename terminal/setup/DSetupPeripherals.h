/*
 * Holds the values of three peripherals as property members, each built on a static descriptor of
 * its class. A part derives from SetupPart with itself and its codec as template arguments, and
 * its constructor calls FinishConstruction once the members exist. Accessors return references to
 * the members, so callers read and change the values in place and must not keep a reference longer
 * than the part lives.
 */
#pragma once
// The setup parts of the terminal's peripherals: the printer (DSetupPrinter),
// a modem (DSetupModem) and the data disk (DSetupDisk).

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"

// Printer settings, mostly coded choices. The starting codes fall into two groups: some name a
// real choice, while printer type, port, paper and screen dump start at 0, which is no entry in
// their tables.
class DSetupPrinter : public SetupPart<DSetupPrinter, CodecGetter::DSetupPrinterCodec> {
  JV_DECLARE_DATA_CLASS(DSetupPrinter)

 public:
  static constexpr int kTypeId = 77;
  // The body runs after the member initialisers, so every property is already built when
  // FinishConstruction is called. The other parts rely on the same order.
  DSetupPrinter() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  EnumProperty& Handshake() { return m_Handshake; }
  EnumProperty& NewLine() { return m_NewLine; }
  UIntProperty& PageLength() { return m_PageLength; }
  EnumProperty& GrSize() { return m_GrSize; }
  EnumProperty& GrOrientation() { return m_GrOrientation; }
  EnumProperty& TextOrientation() { return m_TextOrientation; }
  EnumProperty& PrinterType() { return m_PrinterType; }
  EnumProperty& PrinterPort() { return m_PrinterPort; }
  EnumProperty& PaperType() { return m_PaperType; }
  EnumProperty& ScreenDump() { return m_ScreenDump; }
  IOProperty& IOPrinterDisable() { return m_IOPrinterDisable; }

  static const EnumChoiceTable kHandshakes, kNewLines, kGrSizes, kOrientations, kPrinterTypes, kPrinterPorts,
      kPaperTypes, kScreenDumps;
  static const PropertyDesc kHandshake, kNewLine, kPageLength, kGrSize, kGrOrientation, kTextOrientation,
      kPrinterType, kPrinterPort, kPaperType, kScreenDump, kIOPrinterDisable;

 private:
  // Starts as RTS/CTS, code 2 of kHandshakes.
  EnumProperty m_Handshake{kHandshake, 2};
  // Here 0 is a real choice, CR/LF, unlike the zeros further down.
  EnumProperty m_NewLine{kNewLine, 0};
  UIntProperty m_PageLength{kPageLength};
  EnumProperty m_GrSize{kGrSize, 1};
  // Graphics start as landscape (2) and text as portrait (1), although both use the same choice
  // table.
  EnumProperty m_GrOrientation{kGrOrientation, 2};
  EnumProperty m_TextOrientation{kTextOrientation, 1};
  // This 0 and the three after it match no choice, as those tables begin at 1; the value stays
  // without a named choice until one is set.
  EnumProperty m_PrinterType{kPrinterType, 0};
  EnumProperty m_PrinterPort{kPrinterPort, 0};
  EnumProperty m_PaperType{kPaperType, 0};
  EnumProperty m_ScreenDump{kScreenDump, 0};
  IOProperty m_IOPrinterDisable{kIOPrinterDisable};
};

// Modem settings with a fixed set of phone numbers. CopyFrom is overridden so that the size is
// recomputed after the values are copied.
class DSetupModem : public SetupPart<DSetupModem, CodecGetter::DSetupModemCodec> {
  JV_DECLARE_DATA_CLASS(DSetupModem)

 public:
  static constexpr int kTypeId = 75;
  // Sets the array length and the count in the walker's array row. The initialiser of m_PhoneNo
  // spells out its elements one by one, so it has to be changed together with this number.
  static constexpr int kPhoneNumbers = 10;
  DSetupModem() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  // The copy's size follows from its codec.
  DBase* CopyFrom(const DBase& other) override;

  IOProperty& ControlBlockReg() { return m_ControlBlockReg; }
  StringProperty& Init() { return m_Init; }
  EnumProperty& DialMode() { return m_DialMode; }
  UIntProperty& TimeOut() { return m_TimeOut; }
  // Number 0 to 9.
  StringProperty& PhoneNo(int index) { return m_PhoneNo[index]; }

  static const EnumChoiceTable kDialModes;
  static const PropertyDesc kControlBlockReg, kInit, kDialMode, kTimeOut, kPhoneNo;

 private:
  IOProperty m_ControlBlockReg{kControlBlockReg};
  StringProperty m_Init{kInit};
  EnumProperty m_DialMode{kDialMode, 0};
  UIntProperty m_TimeOut{kTimeOut};
  // Each element is given the descriptor by hand, as one initialiser cannot be repeated over an
  // array. PhoneNo indexes the array directly, so the caller has to keep the index within 0 to 9.
  StringProperty m_PhoneNo[kPhoneNumbers]{StringProperty{kPhoneNo}, StringProperty{kPhoneNo}, StringProperty{kPhoneNo},
                                          StringProperty{kPhoneNo}, StringProperty{kPhoneNo}, StringProperty{kPhoneNo},
                                          StringProperty{kPhoneNo}, StringProperty{kPhoneNo}, StringProperty{kPhoneNo},
                                          StringProperty{kPhoneNo}};
};

// Its codec is reached by name only: the terminal has none by type id.
class DSetupDisk : public SetupPart<DSetupDisk, CodecGetter::DSetupDiskCodec> {
  JV_DECLARE_DATA_CLASS(DSetupDisk)

 public:
  static constexpr int kTypeId = 71;
  DSetupDisk() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  UIntProperty& Size() { return m_Size; }
  StringProperty& Extension() { return m_Extension; }
  // The separator is kept as a number and not as text, so callers set it through a UIntProperty.
  UIntProperty& Separator() { return m_Separator; }

  static const PropertyDesc kSize, kExtension, kSeparator;

 private:
  UIntProperty m_Size{kSize};
  StringProperty m_Extension{kExtension};
  UIntProperty m_Separator{kSeparator};
};

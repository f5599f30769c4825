#pragma once
// The three serial ports of the terminal setup: the controller port
// (DPLCPort), the port of the printer, transparent and no-protocol modes
// (DPTNPort) and the terminal network port (DNetPort). They share the line
// settings of DCommPort (port, baud rate, parity, stop bits, data bits),
// which ask the controller port's codec whichever port they belong to; each
// adds its station and the controller port two settings more.

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

class DCommPort : public DataLevel<DCommPort, DSetupObject> {
 public:
  static const ClassInfo classInfo;
  const ClassInfo* GetClassInfo() const override { return &classInfo; }

  DCommPort() = default;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  // The DBase reset, then the line settings of a fresh port (no port, 9600
  // baud, no parity, one stop bit, eight data bits).
  void Reset() override;

  EnumProperty& Port() { return m_Port; }
  ULongProperty& Baudrate() { return m_Baudrate; }
  EnumProperty& Parity() { return m_Parity; }
  UIntProperty& StopBits() { return m_StopBits; }
  UIntProperty& DataBits() { return m_DataBits; }

  static const PropertyDesc kPort, kBaudrate, kParity, kStopBits, kDataBits;

 protected:
  // The listing of a port: a thin separator and the heading, the lines the
  // port lists first, the line settings (with or without the port line),
  // then the station line.
  bool PrintPort(PrintContext& ctx, uint32_t headingId, std::span<const SetupListItem> first, bool withPort,
                 const SetupListItem& station);

  EnumProperty m_Port{kPort, 1};
  ListedNumberProperty<ULongProperty> m_Baudrate{kBaudrate, setuplists::kBaudrates, 9600};
  EnumProperty m_Parity{kParity, 1};
  UIntProperty m_StopBits{kStopBits, 1};
  UIntProperty m_DataBits{kDataBits, 8};
};

class DPLCPort : public SetupPart<DPLCPort, CodecGetter::DPLCPortCodec, DCommPort> {
  JV_DECLARE_DATA_CLASS(DPLCPort)

 public:
  static constexpr int kTypeId = 92;
  DPLCPort() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The controller port codec's defaults again (the driver's line settings),
  // keeping the choice of "UseHJ71".
  void ReapplyDriverDefaults();

  BoolProperty& UseHJ71() { return m_UseHJ71; }
  UIntProperty& Station() { return m_Station; }
  UIntProperty& ThisNode() { return m_ThisNode; }

  static const PropertyDesc kUseHJ71, kStation, kThisNode;

 private:
  BoolProperty m_UseHJ71{kUseHJ71};
  UIntProperty m_Station{kStation};
  UIntProperty m_ThisNode{kThisNode};
};

class DPTNPort : public SetupPart<DPTNPort, CodecGetter::DPTNPortCodec, DCommPort> {
  JV_DECLARE_DATA_CLASS(DPTNPort)

 public:
  static constexpr int kTypeId = 93;
  DPTNPort() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  UIntProperty& Station() { return m_Station; }

  static const PropertyDesc kStation;

 private:
  UIntProperty m_Station{kStation};
};

class DNetPort : public SetupPart<DNetPort, CodecGetter::DNetPortCodec, DCommPort> {
  JV_DECLARE_DATA_CLASS(DNetPort)

 public:
  static constexpr int kTypeId = 91;
  DNetPort() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  // Fourth-generation terminals have no network port of this kind.
  bool IsSupported() const override;

  EnumProperty& Station() { return m_Station; }

  static const EnumChoiceTable kStations;
  static const PropertyDesc kStation;

 private:
  EnumProperty m_Station{kStation, 1};
};

#pragma once
// The line settings of one of the terminal's two physical serial ports, the
// RS-232C port (type 106) and the RS-422 port (type 107): baud rate, parity,
// stop bits and data bits. Both kinds ask the RS-232C port codec, whose
// defaults follow the serial parameters the project's PLC driver recommends.
//
// The port type is the object's type id; it is copied and compared with the
// object but not archived: the setup sets it on every construction.

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

class DCommPort;

class DPortConfig : public SetupPart<DPortConfig, CodecGetter::RS232Codec> {
  JV_DECLARE_DATA_CLASS(DPortConfig)

 public:
  static constexpr int kTypeId = 106;
  static constexpr int kRS232 = 106;
  static constexpr int kRS422 = 107;

  DPortConfig() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  int GetTypeId() const override { return portType_; }
  DBase* CreateSameType() const override;
  DBase* CopyFrom(const DBase& other) override;
  bool Compare(const DBase& other) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  void SetPortType(int type) { portType_ = type; }
  int GetPortType() const { return portType_; }
  // The codec's defaults (the driver's recommended line settings).
  void ApplyPortDefaults() { ApplyCodecDefaults(); }
  bool Differs(const DPortConfig& other) { return !Compare(other); }

  // The four line settings alone, without the port type: what moves between
  // the two ports when the controller changes its port.
  bool LineSettingsDiffer(const DPortConfig& other) const;
  void AssignLineSettings(const DPortConfig& other);
  // The four line settings from and to a serial port object of the setup
  // (the controller's or the second line's), which keeps its own copy.
  void TakeLineSettingsOf(DCommPort& port);
  void GiveLineSettingsTo(DCommPort& port);

  ULongProperty& Baudrate() { return m_Baudrate; }
  EnumProperty& Parity() { return m_Parity; }
  UIntProperty& StopBits() { return m_StopBits; }
  UIntProperty& DataBits() { return m_DataBits; }

  static const PropertyDesc kBaudrate, kParity, kStopBits, kDataBits;

 private:
  int portType_ = kRS232;
  ListedNumberProperty<ULongProperty> m_Baudrate{kBaudrate, setuplists::kBaudrates};
  EnumProperty m_Parity{kParity};
  UIntProperty m_StopBits{kStopBits};
  UIntProperty m_DataBits{kDataBits};
};

#pragma once
// Panels that the terminal draws itself on a graphic block: the system
// monitor (beside the key column at the right edge of the screen) and the
// TCP/IP command prompt (a text window of rows and columns with up to four
// accelerator texts).

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"

class DGrSysMonitor : public GrObjectClass<DGrSysMonitor, DGrDynFixSize> {
  JV_DECLARE_DATA_CLASS(DGrSysMonitor)

 public:
  static constexpr int kTypeId = 53;
  static constexpr uint32_t kNameId = 14928;
  using Keys = GraphicKeys<kTypeId>;
  // The width of the key column the monitor leaves free: a key box on the
  // models with keys, touch keys on the touch models.
  static constexpr int32_t kKeyBoxColumn = 28;
  static constexpr int32_t kTouchKeyColumn = 43;

  DGrSysMonitor() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static constexpr GrAttributes<DGrSysMonitor> Attributes() {
    return {.background = &DGrSysMonitor::m_BgColor, .foreground = &DGrSysMonitor::m_TextColor};
  }
  // The codecs' defaults: the terminal's default colours, at the origin, as
  // high as the screen and as wide as it less the key column.
  void TakeScreenDefaults(int32_t keyColumn);

  ColorProperty m_BgColor{Keys::kBgColor};
  ColorProperty m_TextColor{Keys::kTextColor};
};

// What the command-prompt codec knows: the window's size in pixels for its
// rows, columns, font and frame.
class TextWindowRules {
 public:
  virtual ~TextWindowRules() = default;
  virtual int32_t GetWindowWidth(const DGrObject& window) const = 0;
  virtual int32_t GetWindowHeight(const DGrObject& window) const = 0;
};

class DGrTCPIPCmdPrompt : public GrObjectClass<DGrTCPIPCmdPrompt, DGrDynText> {
  JV_DECLARE_DATA_CLASS(DGrTCPIPCmdPrompt)

 public:
  static constexpr int kTypeId = 55;
  static constexpr uint32_t kNameId = 15503;
  static constexpr int kAccTexts = 4;
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true};
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kColumns, kRows, kEnableAccKeys, kAccTextField;

  DGrTCPIPCmdPrompt() { FinishConstruction(); }
  // Rows before Columns.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static constexpr GrAttributes<DGrTCPIPCmdPrompt> Attributes() {
    return {.background = &DGrTCPIPCmdPrompt::m_BgColor, .foreground = &DGrTCPIPCmdPrompt::m_TextColor};
  }
  // The codec's window size; 0 without one.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  int32_t GetFrameType() const override { return m_Frame.GetValue(); }

  // The codecs' defaults: framed, in the terminal's default colours, with
  // accelerator keys; 40 columns and 10 rows in font 1 (font 2 on screens
  // wider than 320 pixels) on the large models, 20 by 5 in font 1 on the
  // small ones.
  void TakeModelDefaults(bool largeModel);
  // The codecs' check of Rows and Columns: at least 1 (1003).
  static int CheckCount(uint32_t count) { return count >= 1 ? 0 : 1003; }

  ColorProperty m_TextColor{Keys::kTextColor};
  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_Columns{kColumns};
  UIntProperty m_Rows{kRows};
  EnumProperty m_Frame{Keys::kFrame, kFrameNone};
  BoolProperty m_EnableAccKeys{kEnableAccKeys};
  StringProperty m_AccTextField[kAccTexts]{StringProperty(kAccTextField), StringProperty(kAccTextField),
                                          StringProperty(kAccTextField), StringProperty(kAccTextField)};
};

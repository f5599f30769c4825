#pragma once
// The keys drawn on a graphic block: the key box (a column of key fields of
// equal height beside a keyboard's function keys) and the touch key (a
// freely sized area of a touch screen that performs one action). A project
// moved between a model with key boxes and one with touch keys turns each
// into the other.

#include "model/blocks/GrObjectClass.h"
#include "model/blocks/graphic/GraphicKeys.h"

class DGrKeyBox;
class DGrTouchKey;

// What the key-box codec of a terminal generation knows: the height of one
// key field on the current screen and the most fields a box may have.
class KeyBoxRules {
 public:
  virtual ~KeyBoxRules() = default;
  virtual int32_t GetKeyHeight() const = 0;
  virtual uint32_t GetMaxPositions() const = 0;
};

class DGrKeyBox : public GrObjectClass<DGrKeyBox, DGrDynFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrKeyBox)

 public:
  static constexpr int kTypeId = 43;
  static constexpr uint32_t kNameId = 11152;
  using Keys = GraphicKeys<kTypeId>;
  // The narrowest box the rules allow.
  static constexpr int32_t kMinWidth = 10;

  DGrKeyBox() { FinishConstruction(); }
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  bool IsStatic() const override { return true; }
  bool PrintBody(PrintContext&, PrintExtent&, const PrintOptions&) override { return true; }
  // With the key-box rules the box is Positions key fields high.
  DRect GetRect() const override;
  int32_t GetHeight() const override;
  void SetHeight(int32_t height) override { m_ySize.Set(height); }
  // With the rules: Positions from the rectangle's height (1 to the most
  // the rules allow), the height whole key fields, at least kMinWidth wide,
  // then the free-size rule of placing.
  void SetRect(const DRect& rect) override;
  // The centre of key field `index` (from 0).
  DPoint GetKeyCenter(int index) const;
  // On a terminal with touch keys and no key boxes, one touch key per field
  // in the box's place; a box without fields is removed.
  bool RemoveUnsupported(bool remove) override;
  static constexpr GrAttributes<DGrKeyBox> Attributes() { return {.background = &DGrKeyBox::m_BgColor}; }

  ColorProperty m_BgColor{Keys::kBgColor};
  UIntProperty m_Positions{Keys::kPositions, 4};

 private:
  static KeyBoxRules* CurrentRules();
  // Makes the touch keys of the fields and puts them where the box was;
  // deletes the box.
  void ConvertToTouchKeys();
};

// The actions of a touch key (Type).
namespace touchkey {
enum Action : int32_t {
  kIO = 1, kReturn, kPageUp, kPageDown, kAlarmAck, kAlarmList, kInfo, kMain, kIncrement, kDecrement,
  kBlockJump, kLogin, kLogout, kLogSet, kRecRead, kRecWrite, kRecDelete, kZoomUp, kZoomDown, kEnter, kDiag,
  kAlarmInfo, kRecToCard, kRecFromCard, kRecDeleteCard, kProjToCard, kProjFromCard, kProjDeleteCard,
  kConnect, kDisconnect,
};
enum ButtonType : int32_t { kCircular = 1, kRectangular = 2, kInvisible = 3 };
enum IOEvent : int32_t { kMomentary = 0, kToggle = 1, kOn = 2, kOff = 3 };

// The firmware generations of the touch-screen models, by the actions they
// perform.
enum class Generation { V1, V2, V4 };
// The codecs' checks of the touch key's values (error codes, 0 valid).
int CheckType(int32_t action, Generation generation);
int CheckButtonType(int32_t buttonType);
// A user block of the model or one of its system blocks; else 1045.
int CheckBlockNo(const TerminalModel& terminal, uint32_t blockNo);
// Empty, or a valid bit address of the current driver (1008, 1009).
int CheckIO(const IOProperty& io);

extern const EnumChoiceTable kActions;
extern const EnumChoiceTable kIOEvents;
extern const EnumChoiceTable kButtonTypes;
}  // namespace touchkey

class DGrTouchKey : public GrObjectClass<DGrTouchKey, DGrDynFreeSize> {
  JV_DECLARE_DATA_CLASS(DGrTouchKey)

 public:
  static constexpr int kTypeId = 52;
  static constexpr uint32_t kNameId = 15425;
  // The codec keeps a key at least 10 by 10 pixels.
  static constexpr GrCodecGeometry kCodecGeometry{.setRect = true};
  using Keys = GraphicKeys<kTypeId>;
  static const PropertyDesc kType, kIOEvent, kBlockNo, kButtonType;

  DGrTouchKey() { FinishConstruction(); }
  // SecurityLevel twice, after BlockNo and after ButtonType: files carry it so.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  bool IsStatic() const override { return true; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  // The block manager's arrows: to the jump target, the alarm block, the
  // start block, or every block that shows the key's signal.
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  // On a terminal with key boxes and no touch keys, a one-field key box in
  // the key's place.
  bool RemoveUnsupported(bool remove) override;
  static constexpr GrAttributes<DGrTouchKey> Attributes() { return {.background = &DGrTouchKey::m_BgColor}; }

  EnumProperty m_Type{kType, touchkey::kIO};
  IOProperty m_IO{Keys::kIO};
  // A key made where the terminal has no touch keys takes the values a new
  // key of a touch terminal has.
  EnumProperty m_IOEvent{kIOEvent, touchkey::kMomentary};
  UIntProperty m_BlockNo{kBlockNo};
  UIntProperty m_SecurityLevel{blockprops::kSecurityLevel};
  ColorProperty m_BgColor{Keys::kBgColor};
  EnumProperty m_ButtonType{kButtonType, touchkey::kRectangular};
};

#pragma once
// Text strips: the printed labels slid into the terminal's front panel beside
// its keys, one per key number, and the project's container of them. They
// never reach the terminal; every property is always in use.

#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"

class FrontPanel;

class DTextStrip : public DataLevel<DTextStrip, DBase> {
  JV_DECLARE_DATA_CLASS(DTextStrip)

 public:
  DTextStrip();
  explicit DTextStrip(uint32_t number);
  DTextStrip(const DTextStrip& other);

  void Reset() override;
  int GetTypeId() const override { return 101; }
  DBase* CreateSameType() const override { return new DTextStrip; }

  DTextStrip* Assign(const DTextStrip& source);
  // Nothing to show: no text and the background exactly white.
  bool IsEmpty() const;

  uint32_t GetNumber() const { return m_No.Get(); }
  void SetNumber(uint32_t number) { m_No.Set(number); }
  UIntProperty& No() { return m_No; }

  // While verify reporting is on the walker yields nothing: a verify never
  // reports a strip's properties.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  UIntProperty m_No;
  EnumProperty m_Adjust;
  FontTextProperty m_TextLOGFONT;
  ColorTextProperty m_ColorText;
  ColorTextProperty m_ColorBg;
  MultiLineStringProperty m_Text;
  EnumProperty m_VertAdjust;
};

class DTextStripContainer : public DContainer {
  JV_DECLARE_DATA_CLASS(DTextStripContainer)

 public:
  // Built valid (the DBase part sets the valid flag).
  DTextStripContainer() = default;

  int GetTypeId() const override { return 102; }
  bool AcceptsChildType(int typeId) const override { return typeId == 101; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DTextStrip>(child); }
  DBase* CreateSameType() const override { return new DTextStripContainer; }
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override { return true; }
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // The strip with the number, or null.
  DTextStrip* FindNumberedChild(uint32_t number) const;
  // Deletes the strip with the number; true when there was one.
  bool DeleteNumberedChild(uint32_t number);
  // The strip with the number, made (in number order) when there is none;
  // null when it cannot be inserted.
  DTextStrip* GetOrCreateStrip(uint32_t number);
  // Stores a copy of the strip's values under the number; an empty strip
  // removes the stored one.
  bool SetStrip(uint32_t number, const DTextStrip& strip);
};

// Prints the text strips of the current terminal's front panel onto the
// page: the front panels install it (they know where their keys are); the
// answer is the print context's continue answer. Without one the strip
// section prints its heading only.
using TextStripPanelPrinter = bool (*)(FrontPanel& panel, PrintContext& ctx, bool fillPage);
void SetTextStripPanelPrinter(TextStripPanelPrinter printer);

#pragma once
// The key field of a block: the texts that the terminal shows for its
// function keys while the block is displayed, in one or two rows, one pair of
// texts per key. The keys themselves are the block's key list; the field
// only labels the keys of the terminal's key-field range, at most ten, the
// i-th text pair belonging to the i-th key counted from the range's first
// number. Texts are terminal (OEM) text.

#include "model/blocks/SharedProperties.h"
#include "model/core/DataLevel.h"

class CTerminalCanvas;

namespace blockprops {
extern const PropertyDesc kKeyFieldSize;
extern const PropertyDesc kKeyFieldShowEmpty;
extern const PropertyDesc kKeyFieldUpper;
extern const PropertyDesc kKeyFieldLower;
}  // namespace blockprops

class DKeyField : public DataLevel<DKeyField, DBase> {
  JV_DECLARE_DATA_CLASS(DKeyField)

 public:
  static constexpr int kTypeId = 94;
  static constexpr int kKeys = 10;

  // The codec's defaults when the terminal has the key-field codec.
  DKeyField();

  // Size, ShowEmpty, then Upper i and Lower i for each key (Upper_0, Lower_0,
  // Upper_1, ... Lower_9).
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DKeyField; }
  // Empties the texts of the keys the terminal's key-field range does not
  // have (also in a reporting-only pass), then resets what the terminal no
  // longer uses.
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // The codec draws the key field on the editor's canvas.
  void DrawPreview(CTerminalCanvas& canvas);

  // 0 no rows, 1 the lower row, 2 both rows.
  UIntProperty& Size() { return m_Size; }
  BoolProperty& ShowEmpty() { return m_ShowEmpty; }
  CodecTextProperty& Upper(int i) { return m_Upper[Clamp(i)]; }
  CodecTextProperty& Lower(int i) { return m_Lower[Clamp(i)]; }
  const CodecTextProperty& Upper(int i) const { return m_Upper[Clamp(i)]; }
  const CodecTextProperty& Lower(int i) const { return m_Lower[Clamp(i)]; }

 private:
  static int Clamp(int i) { return i < 0 ? 0 : (i >= kKeys ? kKeys - 1 : i); }
  void ApplyDefaults();

  UIntProperty m_Size{blockprops::kKeyFieldSize};
  BoolProperty m_ShowEmpty{blockprops::kKeyFieldShowEmpty};
  CodecTextProperty m_Upper[kKeys] = {
      CodecTextProperty(blockprops::kKeyFieldUpper), CodecTextProperty(blockprops::kKeyFieldUpper),
      CodecTextProperty(blockprops::kKeyFieldUpper), CodecTextProperty(blockprops::kKeyFieldUpper),
      CodecTextProperty(blockprops::kKeyFieldUpper), CodecTextProperty(blockprops::kKeyFieldUpper),
      CodecTextProperty(blockprops::kKeyFieldUpper), CodecTextProperty(blockprops::kKeyFieldUpper),
      CodecTextProperty(blockprops::kKeyFieldUpper), CodecTextProperty(blockprops::kKeyFieldUpper)};
  CodecTextProperty m_Lower[kKeys] = {
      CodecTextProperty(blockprops::kKeyFieldLower), CodecTextProperty(blockprops::kKeyFieldLower),
      CodecTextProperty(blockprops::kKeyFieldLower), CodecTextProperty(blockprops::kKeyFieldLower),
      CodecTextProperty(blockprops::kKeyFieldLower), CodecTextProperty(blockprops::kKeyFieldLower),
      CodecTextProperty(blockprops::kKeyFieldLower), CodecTextProperty(blockprops::kKeyFieldLower),
      CodecTextProperty(blockprops::kKeyFieldLower), CodecTextProperty(blockprops::kKeyFieldLower)};
};

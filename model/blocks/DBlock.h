#pragma once
// A block is one screen of the terminal. DBlock holds what every block
// shares: its number, name, signals, status word, colours, password,
// background block, cursor and mail settings, its own function keys and its
// key field. Every property asks the current terminal model's block rules
// (the codec for DBlock) whether the terminal supports it and whether a
// value is valid; an unsupported property keeps its value, is archived and
// copied, but is not exported, compared, printed or offered.
//
// DSystemBlock is the block class of the terminal's built-in screens; the
// graphic block is DGraphicBlock.

#include <cstdint>
#include <memory>
#include <string>

#include "model/blocks/BlockProperties.h"
#include "model/blocks/SharedProperties.h"
#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"

class BlockRules;
class DKeyContainer;
class DKeyField;
class RecordCodec;

namespace blockprops {
extern const PropertyDesc kBlockNo;
extern const PropertyDesc kBlockName;
extern const PropertyDesc kBlockIODisplay;
extern const PropertyDesc kBlockIOPrinter;
extern const PropertyDesc kBlockIOPrCompl;
extern const PropertyDesc kBlockPrComplIOReset;
extern const PropertyDesc kBlockStatusWord;
extern const PropertyDesc kBlockPassword;
extern const PropertyDesc kBlockBgColor;
extern const PropertyDesc kBlockFgColor;
extern const PropertyDesc kBlockSecurityLevel;
extern const PropertyDesc kBlockPreloadBlock;
extern const PropertyDesc kBlockPreloadBlockNo;
extern const PropertyDesc kBlockCursorColor;
extern const PropertyDesc kBlockCursorThickness;
extern const PropertyDesc kBlockMailToSignal;
extern const PropertyDesc kBlockIOMailCompl;
extern const PropertyDesc kBlockMailComplIOReset;
extern const PropertyDesc kBlockMailTo;
extern const PropertyDesc kBlockMailAttach;
}  // namespace blockprops

// The status word bits with a text of their own (bits 0 to 6).
const char* StatusBitText(int bit);

class DBlock : public DataLevel<DBlock, DContainer> {
  JV_DECLARE_DATA_CLASS(DBlock)

 public:
  DBlock();
  explicit DBlock(uint32_t number);
  ~DBlock() override;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // ---- DBase and DContainer operations ----
  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  // The block and its objects, and the key field's own size with them: the
  // key field counts in no total (the block's record holds its labels), but
  // the archive carries its size, which every road to a block (either file,
  // an old text project, a paste, a new block) thus leaves the same.
  int32_t RecomputeSize() override;
  // Keys, key field, children, then the block rules' check of the block.
  bool Validate(Property** failing) override;
  // The block header only: the twenty properties, the keys, the key field.
  bool Compare(const DBase& other) override;
  bool ExportText(TextFileContext& ctx) override;
  bool ImportText(TextFileContext& ctx) override;
  // The block's own record only; its objects travel inside it.
  bool SendRecord(TransferFrame& frame) override { return DBase::SendRecord(frame); }
  bool ReceiveRecord(TransferFrame& frame) override { return DBase::ReceiveRecord(frame); }
  DBase* CreateSameType() const override { return new DBlock; }
  // The terminal has the codec of the block's class.
  bool IsSupported() const override { return GetClassRules() != nullptr; }
  std::string GetDisplayName() const override;
  // Deletes the block's keys of a number the terminal has no key of;
  // answers whether one was (or, with remove false, would be) deleted.
  bool RemoveKeysBeyondTerminal(bool remove);
  bool RemoveUnsupported(bool remove) override;
  bool ConvertIOAddresses() override;
  bool CollectIOReferences(IOReferenceList& list) override;
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return false; }
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  // ---- Block operations ----
  // Copies only the header (the twenty properties, the keys and the key
  // field); the number and the objects stay.
  virtual DBlock* CopyBlock(const DBlock& source);
  virtual bool IsGraphicBlock() const { return false; }
  virtual bool IsTextBlock() const { return false; }
  virtual bool IsSystemBlock() const { return false; }

  uint32_t GetNumber() const { return m_No.Get(); }
  void SetNumber(uint32_t number) { m_No.Set(number); }
  // The block part of the copy.
  DBlock* Assign(const DBlock& source);
  // Only the twenty block properties (the number with them); keys, key
  // field and objects stay. A block re-made for a terminal of another family
  // keeps this much of the block it replaces.
  void AssignBlockProperties(const DBlock& source);
  // The objects that are not static.
  int CountDynamicObjects();
  // Every object's update notification, in list order.
  bool NotifyObjects();
  // The status word part of the listing.
  bool PrintStatusBits(PrintContext& ctx);

  DKeyContainer* GetKeys() const { return keys_.get(); }
  DKeyField* GetKeyField() const { return keyField_.get(); }

  UIntProperty& No() { return m_No; }
  BlockNameProperty& Name() { return m_Name; }
  IOProperty& IODisplay() { return m_IODisplay; }
  IOProperty& IOPrinter() { return m_IOPrinter; }
  IOProperty& IOPrCompl() { return m_IOPrCompl; }
  BoolProperty& PrComplIOReset() { return m_PrComplIOReset; }
  UIntProperty& StatusWord() { return m_StatusWord; }
  SecretTextProperty& Password() { return m_Password; }
  ColorProperty& BgColor() { return m_BgColor; }
  ColorProperty& FgColor() { return m_FgColor; }
  UIntProperty& SecurityLevel() { return m_SecurityLevel; }
  BlockBoundProperty<BoolProperty>& PreloadBlock() { return m_PreloadBlock; }
  BlockBoundProperty<UIntProperty>& PreloadBlockNo() { return m_PreloadBlockNo; }
  BlockBoundProperty<ColorProperty>& CursorColor() { return m_CursorColor; }
  BlockBoundProperty<UIntProperty>& CursorThickness() { return m_CursorThickness; }
  IOProperty& MailToSignal() { return m_MailToSignal; }
  IOProperty& IOMailCompl() { return m_IOMailCompl; }
  BoolProperty& MailComplIOReset() { return m_MailComplIOReset; }
  StringProperty& MailTo() { return m_MailTo; }
  StringProperty& MailAttach() { return m_MailAttach; }

  // The rules of the block properties (the DBlock codec), and of the block's
  // own class (the codec of its type id).
  static RecordCodec* GetHeaderRules();
  RecordCodec* GetClassRules() const;

 protected:
  // The listing's word for the kind of block.
  virtual const char* GetKindText() const;
  // Further attribute lines of a block class (the text block's screen size).
  virtual bool PrintClassAttributes(PrintContext& ctx) { return true; }
  // Status bits 0 to 7 kept when the class's rules accept them, 8 to 15
  // cleared (the removal pass of graphic and text blocks).
  void KeepSupportedStatusBits();
  // The validation of the block header rules (step 4 of Validate).
  bool ValidateWithRules(RecordCodec* rules, Property** failing);
  // The report-all checks of graphic and text blocks: the block's size
  // against the largest block of its class's rules (error 1024), and the
  // objects that count against the terminal's limit of them (string 17474).
  // Each answers whether the block passed and reports a failure.
  bool CheckBlockSize(RecordCodec* rules);
  bool CheckObjectLimit(int count);

 private:
  void InitBlock();
  // Copies the twenty properties, the keys and the key field.
  void AssignHeader(const DBlock& source);
  void ReplaceKeys(std::unique_ptr<DKeyContainer> keys);
  void ReplaceKeyField(std::unique_ptr<DKeyField> field);

  UIntProperty m_No{blockprops::kBlockNo};
  BlockBoundProperty<BlockNameProperty> m_Name{blockprops::kBlockName};
  BlockBoundProperty<IOProperty> m_IODisplay{blockprops::kBlockIODisplay};
  BlockBoundProperty<IOProperty> m_IOPrinter{blockprops::kBlockIOPrinter};
  BlockBoundProperty<IOProperty> m_IOPrCompl{blockprops::kBlockIOPrCompl};
  BlockBoundProperty<BoolProperty> m_PrComplIOReset{blockprops::kBlockPrComplIOReset};
  BlockBoundProperty<UIntProperty> m_StatusWord{blockprops::kBlockStatusWord};
  BlockBoundProperty<SecretTextProperty> m_Password{blockprops::kBlockPassword};
  ColorProperty m_BgColor{blockprops::kBlockBgColor};
  ColorProperty m_FgColor{blockprops::kBlockFgColor};
  UIntProperty m_SecurityLevel{blockprops::kBlockSecurityLevel};
  BlockBoundProperty<BoolProperty> m_PreloadBlock{blockprops::kBlockPreloadBlock};
  BlockBoundProperty<UIntProperty> m_PreloadBlockNo{blockprops::kBlockPreloadBlockNo};
  BlockBoundProperty<ColorProperty> m_CursorColor{blockprops::kBlockCursorColor};
  BlockBoundProperty<UIntProperty> m_CursorThickness{blockprops::kBlockCursorThickness};
  IOProperty m_MailToSignal{blockprops::kBlockMailToSignal};
  IOProperty m_IOMailCompl{blockprops::kBlockIOMailCompl};
  BoolProperty m_MailComplIOReset{blockprops::kBlockMailComplIOReset};
  StringProperty m_MailTo{blockprops::kBlockMailTo};
  StringProperty m_MailAttach{blockprops::kBlockMailAttach};

  std::unique_ptr<DKeyContainer> keys_;
  std::unique_ptr<DKeyField> keyField_;
};

class DSystemBlock : public DBlock {
  JV_DECLARE_DATA_CLASS(DSystemBlock)

 public:
  static constexpr int kTypeId = 4;
  DSystemBlock() = default;
  // The numbers of the built-in screens give the block its fixed name.
  explicit DSystemBlock(uint32_t number);

  // The fixed name of a system block number, or null.
  static const char* GetFixedName(uint32_t number);

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DSystemBlock; }
  // Only the system-block rules' check of the block.
  bool Validate(Property** failing) override;
  bool Compare(const DBase& other) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool IsSystemBlock() const override { return true; }
};

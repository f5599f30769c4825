#pragma once
// One function key definition: what a terminal function key does (set a
// signal, jump to a block, page, log in, act on recipes ...). The project's
// key list holds the global definitions; every block may hold a key list of
// its own whose definitions apply while the block is shown. A key that
// defines nothing is never stored. Which properties apply and which values
// are valid is answered by the key codec of the current terminal model.

#include <cstdint>
#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/DataLevel.h"
#include "model/core/EnumProperty.h"
#include "model/core/IOProperty.h"

class BlockDiagramLayout;
class TextFileContext;

// The keyword classes of a key (the key codecs tell them apart by these).
namespace keyprops {
extern const EnumChoiceTable kKeyFunctionChoices;
extern const EnumChoiceTable kSignalActionChoices;
extern const PropertyDesc kNo;
extern const PropertyDesc kType;
extern const PropertyDesc kIO;
extern const PropertyDesc kBlockNo;
extern const PropertyDesc kSecurityLevel;
extern const PropertyDesc kValue;
extern const PropertyDesc kIOEventType;
extern const PropertyDesc kEventValue;
}  // namespace keyprops

// Implemented by the function-key codecs: the defaults of a key of a given
// number (on some terminals keys 14-18 come with fixed actions).
class KeyNumberDefaults {
 public:
  virtual ~KeyNumberDefaults() = default;
  virtual void SetDefaultsForNumber(uint32_t number, DBase& key) const = 0;
};

// Key functions (the values of `Type`) the program itself tests.
namespace keytype {
constexpr int32_t kIO = 1;
constexpr int32_t kReturn = 2;
constexpr int32_t kPageUp = 3;
constexpr int32_t kPageDown = 4;
constexpr int32_t kAlarmList = 6;
constexpr int32_t kMain = 8;
constexpr int32_t kIncrement = 9;
constexpr int32_t kDecrement = 10;
constexpr int32_t kBlockJump = 11;
constexpr int32_t kSet = 24;
}  // namespace keytype

class DKey : public DataLevel<DKey, DBase> {
  JV_DECLARE_DATA_CLASS(DKey)

 public:
  DKey();
  explicit DKey(uint32_t number);
  DKey(const DKey& other);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 8; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DKey; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  bool ReportBlockLinks(BlockDiagramLayout& layout) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  bool IsPrinted(PrintContext&, const PrintOptions&) override { return true; }

  // Copies the DBase-level properties and the eight key properties, then
  // recomputes the size.
  DKey* Assign(const DKey& source);
  // A block-jump key to block `from` jumps to `to`; true when it did point
  // at `from`.
  bool RetargetBlockJump(uint32_t from, uint32_t to);
  // A key that defines nothing: type "I/O" without a signal.
  bool IsEmpty() const;
  // The key belongs to the key list of a block.
  bool IsBlockKey() const;
  // That block's number; 0xFFFF for a key of the project's list.
  uint32_t GetOwnerBlockNumber() const;
  // Reads a key section of the old text project file with its line reader;
  // 0 when the reader does not stand in a "Key" section, else the reader's
  // last line result.
  template <class Reader>
  bool ReadLegacy(Reader& reader) {
    return contents::ReadLegacyItem(reader, "Key", *this) == 1;
  }
  // One key line of that section; other keys are ignored.
  void ReadLegacyLine(std::string_view key, std::string_view value);

  UIntProperty& No() { return m_No; }
  EnumProperty& Type() { return m_Type; }
  IOProperty& IO() { return m_IO; }
  UIntProperty& BlockNo() { return m_BlockNo; }
  UIntProperty& SecurityLevel() { return m_SecurityLevel; }
  UIntProperty& Value() { return m_Value; }
  EnumProperty& IOEventType() { return m_IOEventType; }
  IntProperty& EventValue() { return m_EventValue; }
  const UIntProperty& No() const { return m_No; }
  const EnumProperty& Type() const { return m_Type; }
  const IOProperty& IO() const { return m_IO; }
  const UIntProperty& BlockNo() const { return m_BlockNo; }

 private:
  // The container that holds the key (null when none).
  DBase* GetContainer() const { return GetOwner(); }
  // The block that owns the key's container, null for the project's list.
  DBase* GetOwnerBlock() const;

  UIntProperty m_No{keyprops::kNo};
  EnumProperty m_Type{keyprops::kType, 1};
  IOProperty m_IO{keyprops::kIO};
  UIntProperty m_BlockNo{keyprops::kBlockNo};
  UIntProperty m_SecurityLevel{keyprops::kSecurityLevel};
  UIntProperty m_Value{keyprops::kValue};
  EnumProperty m_IOEventType{keyprops::kIOEventType};
  IntProperty m_EventValue{keyprops::kEventValue};
};

// The block manager's diagram layout takes the links that objects report
// through this function (source block, target block, link kind, object). The
// block manager installs it; without one no link is recorded.
using BlockLinkAdder = void (*)(BlockDiagramLayout& layout, int source, int target, int kind, DBase* object);
void SetBlockLinkAdder(BlockLinkAdder adder);
BlockLinkAdder GetBlockLinkAdder();

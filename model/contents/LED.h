#pragma once
// One LED definition: binds an LED of the terminal's front panel (by number)
// to the PLC signal that switches it. An LED without a signal defines nothing
// and is never stored. The LED codec of the current terminal answers which
// numbers and signals are valid.

#include <cstdint>
#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"

class TextFileContext;

namespace ledprops {
extern const PropertyDesc kNo;
extern const PropertyDesc kIO;
}  // namespace ledprops

class DLED : public DataLevel<DLED, DBase> {
  JV_DECLARE_DATA_CLASS(DLED)

 public:
  DLED();
  explicit DLED(uint32_t number);
  DLED(const DLED& other);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 9; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DLED; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool apply) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext&, const PrintOptions&) override { return false; }
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  bool IsPrinted(PrintContext&, const PrintOptions&) override { return true; }

  DLED* Assign(const DLED& source);
  bool IsEmpty() const { return m_IO.IsEmpty(); }
  // Reads an LED section of the old text project file with its line reader;
  // 0 when the reader does not stand in an "LED" section, else the reader's
  // last line result.
  template <class Reader>
  bool ReadLegacy(Reader& reader) {
    return contents::ReadLegacyItem(reader, "LED", *this) == 1;
  }
  // One key line of that section; other keys are ignored.
  void ReadLegacyLine(std::string_view key, std::string_view value);

  UIntProperty& No() { return m_No; }
  IOProperty& IO() { return m_IO; }
  const UIntProperty& No() const { return m_No; }
  const IOProperty& IO() const { return m_IO; }

 private:
  UIntProperty m_No{ledprops::kNo};
  IOProperty m_IO{ledprops::kIO};
};

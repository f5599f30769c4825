#pragma once
// The message library: numbered tables of numbered texts that library-text
// objects name and the terminal looks up at run time. Tables and texts are
// kept in ascending number order, numbers unique within their container.
// Validation, transfer and defaults go through the table and text codecs of
// the current terminal model; without them nothing of the library is in use.

#include <string>

#include "model/core/DContainer.h"
#include "model/core/DataLevel.h"

// Implemented by the message-library table codecs: the limits the views
// need.
class TextLibraryTableRules {
 public:
  virtual ~TextLibraryTableRules() = default;
  // The largest number of texts one table may hold (512).
  virtual int GetMaxTextCount() const = 0;
};

class DTextLibraryText : public DataLevel<DTextLibraryText, DBase> {
  JV_DECLARE_DATA_CLASS(DTextLibraryText)

 public:
  DTextLibraryText();
  DTextLibraryText(const DTextLibraryText& other);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool IsSupported() const override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 99; }
  DBase* CreateSameType() const override { return new DTextLibraryText; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override { return true; }

  uint32_t GetNumber() const { return m_No.Get(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  UIntProperty m_No;
  StringProperty m_Text;
};

class DTextLibraryTable : public DataLevel<DTextLibraryTable, DContainer> {
  JV_DECLARE_DATA_CLASS(DTextLibraryTable)

 public:
  DTextLibraryTable();
  DTextLibraryTable(const DTextLibraryTable& other);

  DBase* CopyFrom(const DBase& other) override;
  int GetTypeId() const override { return 98; }
  bool Compare(const DBase& other) override;
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  DBase* CreateSameType() const override { return new DTextLibraryTable; }
  std::string GetDisplayName() const override;
  bool RemoveUnsupported(bool remove) override { return false; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool AcceptsChildType(int typeId) const override { return typeId == 99; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DTextLibraryText>(child); }

  uint32_t GetNumber() const { return m_No.Get(); }
  // Zero-based index of the text with that number; -1 when none.
  int IndexOfNumberedChild(uint32_t number) const;
  DTextLibraryText* GetChildAt(int index) const;
  // The text with the source's number when there is one (unchanged);
  // otherwise a copy of the source inserted in number order.
  DTextLibraryText* GetOrAddText(const DTextLibraryText& text);
  DTextLibraryText* SetTextAt(int index, const DTextLibraryText& source);
  bool DeleteChildAt(int index);
  // The length of the longest text (0 for an empty table).
  uint32_t GetMaxTextLength() const;
  // The table codec's largest number of texts in one table; 0 without it.
  int GetMaxTextCount() const;

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  UIntProperty m_No;
  StringProperty m_Descr;
};

class DTextLibrary : public DContainer {
  JV_DECLARE_DATA_CLASS(DTextLibrary)

 public:
  DTextLibrary() = default;

  DBase* CopyFrom(const DBase& other) override;
  int GetTypeId() const override { return 97; }
  bool SendRecord(TransferFrame& frame) override;
  bool ReceiveRecord(TransferFrame& frame) override;
  // A library with tables on a terminal without message libraries is one
  // error of the project test (the walk leaves it out of a send).
  bool Validate(Property** failing) override;
  DBase* CreateSameType() const override { return new DTextLibrary; }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;
  bool AcceptsChildType(int typeId) const override { return typeId == 98; }
  bool HoldsClassOf(const DBase& child) const override { return HoldsOnly<DTextLibraryTable>(child); }

  DTextLibraryTable* GetChildAt(int index) const;
  int IndexOfNumberedChild(uint32_t number) const;
  // The table with the given table's number when there is one (unchanged);
  // otherwise a copy of the given table (with its texts) inserted in number
  // order.
  DTextLibraryTable* GetOrAddTable(const DTextLibraryTable& table);
  DTextLibraryTable* SetTableAt(int index, const DTextLibraryTable& source);
  bool DeleteChildAt(int index);
};

#pragma once
// The bases between DBase and the concrete objects of the other subsystems:
// DBlockObject (every object placed in a block), DTxObject (text-block
// objects at a row and column of a character grid) with its two branches
// DTxDynamic (a signal-driven field shown as placeholder characters) and
// DTxStaticText (fixed characters), and DSetupObject (terminal setup parts).

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/DataLevel.h"

// What a text object needs of the text block or alarm that holds it.
class TextObjectOwner {
 public:
  virtual ~TextObjectOwner() = default;
  // Characters per row; 0 = free-running text.
  virtual uint32_t GetLineWidth() const = 0;
  virtual int GetBlockNumber() const = 0;
};

// The text view's character canvas, which text objects draw through: one
// character, a run of characters, and the rest of a row cleared.
class TextCellCanvas {
 public:
  virtual ~TextCellCanvas() = default;
  virtual void DrawCell(int row, int column, char character, int flags) = 0;
  virtual void DrawChars(int row, int column, const char* characters, int count, int flags) = 0;
  virtual void ClearRow(int row, int firstColumn, int lastColumn, int flags) = 0;
};

class DBlockObject : public DBase {
 public:
  DBlockObject() = default;
  DBlockObject(const DBlockObject& o) : DBase(o) {}

  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }
  // The update notification: the object brings what it derives from other
  // data (a cached length) up to date.
  virtual void NotifyUpdate() {}
  virtual std::string GetIODescription() const;

  DBlockObject* CopyBase(const DBlockObject& other) {
    CopyBaseProperties(other);
    return this;
  }

  // The first position value is x of graphic objects and Row of text
  // objects, the second y or Col.
  virtual int32_t GetRowOrX() const { return 0; }
  virtual int32_t GetColOrY() const { return 0; }
  virtual void SetRowOrX(int32_t) {}
  virtual void SetColOrY(int32_t) {}

  // Line feed in alarms, carriage return elsewhere.
  char GetLineEndChar() const;
  // 0 without an owner or in an alarm, the text block's width in a text
  // block, 1 for any other owner.
  uint32_t GetOwnerLineWidth() const;
};

class DTxObject : public DataLevel<DTxObject, DBlockObject> {
 public:
  DTxObject();
  DTxObject(uint32_t row, uint32_t col);
  DTxObject(const DTxObject& o);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  std::string GetDisplayName() const override;
  bool Compare(const DBase& other) override;
  void GetPrintPosition(uint32_t& first, uint32_t& second) const override {
    first = m_Row.Get() + 1;
    second = m_Col.Get() + 1;
  }

  int32_t GetRowOrX() const override { return static_cast<int32_t>(m_Row.Get()); }
  int32_t GetColOrY() const override { return static_cast<int32_t>(m_Col.Get()); }
  void SetRowOrX(int32_t v) override { m_Row.Set(static_cast<uint32_t>(v)); }
  void SetColOrY(int32_t v) override { m_Col.Set(static_cast<uint32_t>(v)); }

  virtual bool IsLineBreak() const { return false; }
  virtual bool IsEndOfBlock() const { return false; }
  virtual uint32_t GetLength() const { return 1; }
  // The cell just after the object, for the owner's line width and for a
  // given one (0: lines do not wrap).
  uint32_t GetEndRow() const { return GetEndRowFor(GetOwnerLineWidth()); }
  uint32_t GetEndCol() const { return GetEndColFor(GetOwnerLineWidth()); }
  virtual uint32_t GetEndRowFor(uint32_t width) const;
  virtual uint32_t GetEndColFor(uint32_t width) const;
  virtual void Draw(TextCellCanvas& canvas, int flags) {}
  // Draws the cells inside the rectangle (first and last both inclusive).
  virtual void DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
                         uint32_t lastCol, int flags) {}
  virtual void CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const {}
  virtual uint32_t GetCharacters(std::string& out) const {
    out.clear();
    return 0;
  }
  virtual bool IsStatic() const { return false; }
  virtual bool IsStaticString() const { return false; }
  virtual bool IsStaticChar() const { return false; }
  // The property dialog of the object's class (0: none, or not shown).
  virtual int Edit(int flag) { return 0; }

  // The cell of the character at an offset (at most the length), for the
  // owner's line width or a given one; false past the length.
  bool GetCellOfOffset(uint32_t offset, uint32_t& row, uint32_t& col) const {
    return GetCellOfOffsetFor(offset, GetOwnerLineWidth(), row, col);
  }
  bool GetCellOfOffsetFor(uint32_t offset, uint32_t width, uint32_t& row, uint32_t& col) const;
  // The offset of the character in a cell; false when the cell lies before
  // the object or past its end.
  bool GetOffsetOfCell(uint32_t row, uint32_t col, uint32_t& offset) const {
    return GetOffsetOfCellFor(row, col, GetOwnerLineWidth(), offset);
  }
  bool GetOffsetOfCellFor(uint32_t row, uint32_t col, uint32_t width, uint32_t& offset) const;

  bool IsAt(uint32_t row, uint32_t col) const { return m_Row.Get() == row && m_Col.Get() == col; }
  bool IsBefore(uint32_t row, uint32_t col) const;
  bool IsAfter(uint32_t row, uint32_t col) const;
  bool IsAtOrBetween(uint32_t row, uint32_t col) const { return !IsBefore(row, col) && !IsAfter(row, col); }
  bool IsInFreeWidthBlock() const;
  bool Differs(const DBase& other) { return !Compare(other); }

  UIntProperty& Row() { return m_Row; }
  UIntProperty& Col() { return m_Col; }
  const UIntProperty& Row() const { return m_Row; }
  const UIntProperty& Col() const { return m_Col; }

 protected:
  // The characters of a static object (a line-end character starts a new
  // row when lines do not wrap); empty for the other objects.
  virtual std::string_view GetTextChars() const { return {}; }

  UIntProperty m_Row;
  UIntProperty m_Col;
};

class DTxDynamic : public DTxObject {
 public:
  using DTxObject::DTxObject;
  void Draw(TextCellCanvas& canvas, int flags) override;
  void DrawRange(TextCellCanvas& canvas, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow, uint32_t lastCol,
                 int flags) override;
  void CopyTextInto(char* buffer, uint32_t row, uint32_t firstCol, uint32_t lastCol) const override;
  uint32_t GetCharacters(std::string& out) const override;

 private:
  // Calls fn(row, column, character) for every placeholder cell.
  template <class Fn>
  void ForEachCell(Fn fn) const;
};

class DTxStaticText : public DTxObject {
 public:
  using DTxObject::DTxObject;
  bool IsStatic() const override { return true; }
  DBase* CopyFrom(const DBase& other) override;
};

class DSetupObject : public DBase {
 public:
  DSetupObject() = default;
  DSetupObject(const DSetupObject& o) : DBase(o) {}
  bool KeepTogether(PrintContext&, const PrintOptions&) override { return true; }

  static bool PrintYesNoLine(PrintContext& ctx, const std::string& label, const std::string& yes,
                             const std::string& no, bool flag);
  static bool PrintFlagLine(PrintContext& ctx, const std::string& label, bool flag);
  static bool PrintFlagLine(PrintContext& ctx, uint32_t labelId, bool flag);
  static bool PrintFlagLine(PrintContext& ctx, uint32_t labelId, uint32_t yesId, uint32_t noId, bool flag);
};

// Offset and gain of a scaling as listings show them ("5+2*X").
std::string FormatScaling(double offset, double gain);
bool PrintPropertyLine(PrintContext& ctx, const std::string& a, const std::string& b, const std::string& c,
                       const std::string& d);

namespace props {
extern const PropertyDesc kRow;
extern const PropertyDesc kCol;
}  // namespace props

#pragma once
// A screen of a text terminal: a block whose children are text objects laid
// out in character cells. With a row width W > 0 the cell (row, column) is
// the position row * W + column of one character stream and an object that
// runs past the last column goes on at column 0 of the next row; with W = 0
// (free-running text) rows end at carriage returns, which static text holds.
//
// The block keeps its objects in (row, column) order, never overlapping, and
// its static text in a normal form (strings without leading or trailing
// blanks, neighbours within a few blanks merged, at most 255 characters,
// single characters as character objects), so that the record sent to the
// terminal is as short as the terminal allows. The editing operations of
// the text editor keep all of that; the consistency pass repairs what a file
// brought in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/blocks/DBlock.h"
#include "model/core/BlockObject.h"
#include "terminal/setup/DisplayFormatProperty.h"

class LegacyProjectReader;
class TextStream;

// The text screen format of a text block: active and checked as the
// text-block rules say.
class TextBlockScreenSize : public DisplayFormatProperty {
 public:
  bool IsActive() const override;
  bool IsValidValue(int32_t v) const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<TextBlockScreenSize>(*this); }
};

namespace blockprops {
extern const PropertyDesc kTextBlockWidth;
}

class DTextBlock : public DataLevel<DTextBlock, DBlock>, public TextObjectOwner {
  JV_DECLARE_DATA_CLASS(DTextBlock)

 public:
  static constexpr int kTypeId = 5;
  // The normal form: the longest static string, and the longest run of
  // blanks that merging fills in and that a string may hold.
  static constexpr uint32_t kMaxStringLength = 255;
  static constexpr uint32_t kMaxBlankRun = 8;
  // The highest row both project files carry.
  static constexpr uint32_t kMostRows = 65535;

  DTextBlock();
  explicit DTextBlock(uint32_t number);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // ---- DBase, DContainer and DBlock operations ----
  void Serialize(Archive& ar) override;
  DBase* CopyFrom(const DBase& other) override;
  int32_t GetSize() const override;
  int32_t RecomputeSize() override;
  bool IsSupported() const override { return GetClassRules() != nullptr; }
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  bool Compare(const DBase& other) override;
  bool ImportText(TextFileContext& ctx) override;
  DBase* CreateSameType() const override { return new DTextBlock; }
  bool RemoveUnsupported(bool remove) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool WantsNewPage(PrintContext& ctx, const PrintOptions& options) override;
  bool KeepTogether(PrintContext& ctx, const PrintOptions& options) override;
  bool AcceptsChildType(int typeId) const override;
  // Text objects only.
  bool HoldsClassOf(const DBase& child) const override;
  DBlock* CopyBlock(const DBlock& source) override;
  bool IsTextBlock() const override { return true; }

  // Every change of the children forgets the remembered list positions.
  DBase* RemoveHead() override;
  DBase* RemoveAt(Position pos) override;
  bool AddHead(DBase* child) override;
  bool AddHeadNoSize(DBase* child) override;
  bool InsertBefore(Position pos, DBase* child) override;
  DBase* Replace(Position pos, DBase* child) override;
  bool AddTail(DBase* child) override;
  bool AddTailNoSize(DBase* child) override;
  bool InsertAfter(Position pos, DBase* child) override;
  bool DeleteAll() override;

  // ---- TextObjectOwner ----
  uint32_t GetLineWidth() const override { return m_Blockwidth.Get(); }
  int GetBlockNumber() const override { return static_cast<int>(GetNumber()); }

  UIntProperty& Blockwidth() { return m_Blockwidth; }
  TextBlockScreenSize& ScreenSize() { return m_ScreenSize; }
  bool IsFreeRunning() const { return m_Blockwidth.Get() == 0; }

  // ---- Cells and objects ----
  struct Cell {
    uint32_t row = 0;
    uint32_t col = 0;
    bool operator==(const Cell&) const = default;
  };
  bool IsValidCell(int32_t row, int32_t col) const;
  // The object that covers the cell or the first one after it (null past
  // the last); the block remembers where it found it.
  DTxObject* LocateObject(uint32_t row, uint32_t col);
  // LocateObject's answer as a list position, from which a walk over the
  // objects in order can start (empty past the last).
  Position LocatePosition(uint32_t row, uint32_t col) {
    LocateObject(row, col);
    return found_;
  }
  // The object that covers the cell, or null.
  DTxObject* GetObjectAt(uint32_t row, uint32_t col);
  // The cell holds a line end: a carriage return, alone or in a string.
  bool HoldsLineEndAt(uint32_t row, uint32_t col);
  // The cell after the last object ((0, 0) when empty).
  Cell GetContentEnd() const;
  // The terminal bytes of the blanks and line breaks a character typed at
  // the cell brings with it: none inside the text, the cells from the
  // content end on after it.
  int32_t GetFillSizeAt(uint32_t row, uint32_t col) const;
  // Free-running text: the column after the last character on the row (its
  // line end not counted).
  uint32_t GetLineEnd(uint32_t row) const;
  // The characters of a row from the first to the last column, trailing
  // blanks removed, at most `size` of them; false when the block is empty or
  // the row lies after the last object.
  bool RenderRowText(uint32_t row, uint32_t firstCol, uint32_t lastCol, std::string& out, size_t size = 100) const;
  // The cell after typing a character at a cell.
  Cell NextCell(uint32_t row, uint32_t col, char typed) const;
  // A cell moved by a signed number of cells across row ends.
  Cell MoveCells(uint32_t row, uint32_t col, int32_t cells) const;
  bool CanInsertAt(uint32_t row, uint32_t col);
  bool CanTypeAt(uint32_t row, uint32_t col);

  // ---- Editing (each marks the block modified, keeps the order, the
  // spacing and the normal form, and leaves the block as it was when it
  // answers false) ----
  bool InsertString(uint32_t row, uint32_t col, const std::string& text);
  bool InsertChar(uint32_t row, uint32_t col, char character);
  // Overwrites the cell; in free-running text a carriage return moves the
  // rest of the row to a new row, and a carriage return overwritten joins
  // the row with the next.
  bool TypeChar(uint32_t row, uint32_t col, char character);
  // Makes room at the cell (the objects from the cell on move by the
  // object's extent) and inserts the object there; the cell then becomes
  // the one after the object. The block takes the object when it answers
  // true.
  bool InsertObject(Cell& cell, std::unique_ptr<DTxObject> object);
  bool InsertObject(uint32_t row, uint32_t col, std::unique_ptr<DTxObject> object);
  // InsertObject at the object's own cell.
  bool AddObject(std::unique_ptr<DTxObject> object);
  // Deletes the characters and objects from the first to the last cell
  // (both included) and pulls the rest of the text back.
  bool DeleteRange(Cell first, Cell last);
  bool DeleteCell(uint32_t row, uint32_t col);
  // A new block of this block's width holding copies of what lies between
  // the cells, moved to start at (0, 0), ended by an end-of-block object.
  std::unique_ptr<DTextBlock> CopyRange(Cell first, Cell last) const;
  // Inserts copies of the other block's objects at the cell, up to its
  // end-of-block object, re-laid for this block's width.
  bool PasteBlock(uint32_t row, uint32_t col, const DTextBlock& block);
  // Moves every object from the cell on by rows and columns (with W > 0 by
  // the equivalent number of cells).
  bool ShiftCells(uint32_t row, uint32_t col, int32_t rows, int32_t columns);
  // RewrapToWidth.
  bool SetBlockWidth(uint32_t width, Cell* cursor = nullptr);
  bool RewrapToWidth(uint32_t width, Cell* cursor = nullptr);
  // Every object's update notification; the text behind an object whose
  // length changed moves with it.
  bool RefreshObjects();
  void SortObjects();
  // The consistency pass, then the normal form over the whole block, with
  // the size computed once at the end.
  bool AdjustAllText();
  // Free-running text: a carriage return for every row that lacks one, up
  // to the last row the terminal has; an object beyond it is moved onto
  // that row, after what comes before it.
  bool AddMissingLineBreaks();
  // Overlapping objects are deleted (reported); in free-running text rows
  // that do not follow the carriage returns are reported.
  bool CheckConsistency();
  bool HasTooManyRows();
  bool WarnTooManyRows();
  // Reads a "TextBlock" section of the old text project file; the reader
  // stands on its section line and then on the line after the section.
  // 0 when the stream ended inside the section.
  int ReadLegacy(LegacyProjectReader& reader);

 protected:
  const char* GetKindText() const override { return "Textblock"; }
  bool PrintClassAttributes(PrintContext& ctx) override;

 private:
  friend class NormalizingScope;
  friend class TextStream;

  void InitTextBlock();
  DTxObject* TextAt(Position pos) const { return static_cast<DTxObject*>(GetChildAtPosition(pos)); }
  void Forget() { found_ = passed_ = Position(); }
  template <class Fn>
  auto Changing(Fn change);
  // Runs the normal form from the object before the position to the end.
  bool NormalizeFrom(Position pos, uint32_t maxLength = kMaxStringLength, uint32_t maxBlanks = kMaxBlankRun);
  // Splits every static string into characters (the normal form with the
  // lengths 1 and 0).
  void SplitAllText();
  // The blank cells between consecutive objects, counted for the size.
  uint32_t CountGapCells() const;
  // Brings the counted gaps up to date and passes the change to the owner.
  void UpdateGapSize();
  // Inserts a child in (row, column) order; answers its position.
  Position InsertOrdered(DTxObject* object);
  Position Before(Position pos) const;
  // Free-running text: static strings split at their line ends, line-end
  // characters deleted.
  void RemoveLineEnds();
  // Deletes the stream positions from p1 to p2 (both included).
  bool DeleteStream(TextStream& stream, int64_t p1, int64_t p2);
  // The contents compare of the verify.
  bool CompareContents(DTextBlock& received);
  // The screen format of a text size (columns, rows) of the terminal.
  void SetScreenSizeFor(uint32_t columns, uint32_t rows);
  bool IsReservedNumber() const;
  bool IsEditableCell(uint32_t row, uint32_t col, bool insert);
  int ReadLegacySection(LegacyProjectReader& reader);

  UIntProperty m_Blockwidth{blockprops::kTextBlockWidth};
  TextBlockScreenSize m_ScreenSize;

  // Editing state, neither stored nor copied.
  Position found_;
  Position passed_;
  int32_t gapSize_ = 0;
  bool normalizing_ = false;
};

// Turns the static-string size switch off for its lifetime and back on at
// every exit, whatever the way out.
class StringSizeSwitchOff {
 public:
  StringSizeSwitchOff();
  ~StringSizeSwitchOff();
  StringSizeSwitchOff(const StringSizeSwitchOff&) = delete;
  StringSizeSwitchOff& operator=(const StringSizeSwitchOff&) = delete;
};

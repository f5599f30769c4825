#pragma once
// The class test that every graphic-object class takes part in. A class is
// one row of data: its type id, text keyword and class name, a fake codec
// that answers the class's questions, checks and defaults, values to give a
// fresh object, one value to change, its main signals, a property a new
// terminal lacks and the lines its two listings hold. For every row the test
// makes the object by type id and by keyword, sends it through the archive
// and the text file, copies and compares it, validates it through its codec,
// fits it to the screen, converts it to a terminal without one property and
// lists it in table and detailed form.
//
// Rows live in tables of their own files, each registered with
//
//   const grclass::GrClassRow kMyRows[] = {...};
//   JV_GRAPHIC_CLASS_ROWS(MyClasses, kMyRows);
//
// and the coverage test checks the rows of every table against the object
// type table's graphic rows.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BlockFixtures.h"

namespace grclass {

// A property's value by its text-file key (an array element as key_index).
struct KeyValue {
  const char* key = nullptr;
  const char* value = nullptr;
};

struct GrClassRow {
  int typeId = 0;
  const char* keyword = nullptr;    // the text-file section
  const char* className = nullptr;  // the archive's class name
  // The class's fake codec on a terminal; null for a class no terminal has a
  // codec for (it is supported everywhere).
  std::unique_ptr<blocktest::TestCodec> (*makeCodec)(TerminalModel& terminal) = nullptr;
  // Values other than a fresh object's; every check starts from them.
  std::vector<KeyValue> values{};
  // A further value of one property: a copy holding it compares unequal.
  KeyValue changed;
  // Signals of which one at least must be set; empty when the class needs none.
  std::vector<const char*> mainSignals{};
  // A property that a new terminal does not support; null: none.
  const char* unsupported = nullptr;
  // Texts the listing lines must hold, in this order; no texts: no lines.
  std::vector<std::string> tableLines{};
  std::vector<std::string> detailLines{};
  // A point of the screen (a filler): a placing keeps the point on the
  // screen, not the marks its codec draws around it.
  bool point = false;
};

// A table of rows, known to the coverage test.
class RowTable {
 public:
  explicit RowTable(std::span<const GrClassRow> rows);
  static std::vector<std::span<const GrClassRow>>& All();
};

std::string RowName(const ::testing::TestParamInfo<GrClassRow>& info);
// A failing row names itself by its keyword.
inline void PrintTo(const GrClassRow& row, std::ostream* os) { *os << row.keyword; }

// The fake codec of most classes: the block tests' codec, which answers
// every property by keyword, with the placing and the drawn rectangle the
// codec families give some classes. The placing cuts the rectangle to the
// screen and hands it to the object's own rule; the drawn rectangle is the
// object's own unless a test sets another.
class GrFakeCodec : public blocktest::TestCodec, public ObjectPlacementRules, public ObjectDrawRectRules {
 public:
  using TestCodec::TestCodec;
  void SetRect(DGrObject& object, const DRect& rect, BaseSetting base) const override {
    ++placings;
    DRect screen(0, 0, CurrentScreenWidth() - 1, CurrentScreenHeight() - 1);
    DRect r = rect;
    r.Normalize();
    base(object, DRect(std::max(r.Left(), screen.Left()), std::max(r.Top(), screen.Top()),
                       std::min(r.Right(), screen.Right()), std::min(r.Bottom(), screen.Bottom())));
  }
  DRect GetDrawRect(const DGrObject& object) const override {
    return drawRect ? drawRect(object) : object.GetRect();
  }
  std::function<DRect(const DGrObject&)> drawRect;
  mutable int placings = 0;
};

template <class Codec = GrFakeCodec>
std::unique_ptr<blocktest::TestCodec> MakeCodec(TerminalModel& terminal) {
  return std::make_unique<Codec>(terminal);
}

// The property of an object by its text-file key; null when none.
Property* FindByKey(DBase& object, const std::string& key);
// Sets the properties of the pairs from their texts; false when a key is unknown.
bool SetValues(DBase& object, const std::vector<KeyValue>& values);

// The block fixture with the real graphic classes registered over the block
// tests' samples, text-object rules that keep an object on the screen, font
// and security-level rules, and, for a row test, the row's codec.
class GrClassFixture : public blocktest::BlockTest {
 protected:
  void SetUp() override;
  // Installs a codec for a type id on the test terminal.
  void InstallCodec(int typeId, std::unique_ptr<blocktest::TestCodec> codec);
  // The listing lines of an object, in detailed or table form (with the
  // columns a graphic block installs for its object table).
  std::vector<std::string> Listing(DBase& object, bool table);
  // Whether the lines hold the texts in this order.
  static ::testing::AssertionResult HoldsInOrder(const std::vector<std::string>& lines,
                                                 const std::vector<std::string>& texts);
};

class GrClassTest : public GrClassFixture, public ::testing::WithParamInterface<GrClassRow> {
 protected:
  void SetUp() override;
  // A new object of the row's class by its type id, with the row's values.
  std::unique_ptr<DBase> MakeFilled();
};

}  // namespace grclass

#define JV_GRAPHIC_CLASS_ROWS(name, rows)                                                               \
  INSTANTIATE_TEST_SUITE_P(name, GrClassTest, ::testing::ValuesIn(rows), ::grclass::RowName); \
  static const ::grclass::RowTable name##RowTable(rows)

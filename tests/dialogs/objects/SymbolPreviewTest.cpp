// The symbol preview: its size from the terminal screen, the reduction of
// large pictures, project symbols before built-in ones, white for no symbol.

#include <gtest/gtest.h>

#include "dialogs/objects/SymbolPreview.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/DProject.h"
#include "render/BitmapResources.h"
#include "render/Dib.h"
#include "ui/ComboBinding.h"

#include <QComboBox>
#include "support/ScreenTerminal.h"
#include "support/ShellProjectFixture.h"

namespace {

// A screen whose terminal knows one built-in symbol, "PUMP".
class BuiltInTerminal : public testsupport::ScreenTerminal {
 public:
  using ScreenTerminal::ScreenTerminal;
  // Index 0 gives "ARROW" and 1 gives "LAMP"; a negative index or one from 2 upwards returns false
  // and leaves the entry alone. "PUMP" is not listed here, so listing names and finding one by
  // name are tested apart.
  bool GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const override {
    static const char* const names[] = {"ARROW", "LAMP"};
    if (index < 0 || index > 1) return false;
    entry.name = names[index];
    return true;
  }
  // The lookup answers to "PUMP" alone, and not even to that while bitmap is 0.
  bool FindBuiltInSymbol(std::string_view name, BuiltInSymbolEntry& entry) override {
    if (name != "PUMP" || !bitmap) return false;
    entry.name = "PUMP";
    entry.bitmap = bitmap;
    return true;
  }
  // The resource id handed out as the picture of "PUMP". A test sets it after construction; 0
  // means the terminal has no such symbol.
  int bitmap = 0;
};

// Tries the ids 1 to 4999 and returns the first bitmap of at most 8 bits per pixel. The result 0
// means none was found; the test then skips its built-in part.
int AnyBitmapResource() {
  for (int id = 1; id < 5000; ++id)
    if (const Dib* d = FindBitmapResource(id); d && d->GetBitCount() <= 8) return id;
  return 0;
}

class Preview : public testsupport::ShellProjectFixture {
 protected:
  // The base SetUp runs first because it prepares tmpl. A failed ASSERT here keeps the test body
  // from running, so the tests use doc unchecked.
  void SetUp() override {
    ShellProjectFixture::SetUp();
    doc = tmpl->OpenDocumentFile(nullptr, true);
    ASSERT_NE(doc, nullptr);
    symbols = dynamic_cast<DSymbolContainer*>(doc->GetProject()->GetMember(DProject::kSymbols));
  }
  // A project symbol of w x h pixels in colour 4, with one pixel of the
  // transparent colour 2.
  void AddSymbol(const std::string& name, int w, int h) {
    ASSERT_NE(symbols, nullptr);
    DSymbol s;
    s.SetName(name);
    auto dib = Dib::Create(w, h, 8);
    // Colour 4 is dark red, 15 white and the other fourteen black. Colour 2 is therefore black,
    // and a transparent pixel painted as it is would stand out from the white background.
    for (int i = 0; i < 16; ++i) dib->SetColor(i, i == 4 ? 0x800000 : i == 15 ? 0xFFFFFF : 0x000000);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dib->SetPixel(x, y, 4);
    dib->SetPixel(0, 0, 2);
    s.SetDIB(std::move(dib));
    DSymbol* added = symbols->AddSymbol(s);
    ASSERT_NE(added, nullptr);
    // The mask colour is set on the symbol the container returned, not on the local s. The walk
    // passes over the other keys and stops at "MaskColor"; the getter below shows that the key was
    // found.
    added->VisitProperties([](Property& p, const PropertyWalkerEntry&) {
      if (std::string_view(p.GetKey()) != "MaskColor") return DBase::Visit::Next;
      static_cast<UIntProperty&>(p).Set(2);
      return DBase::Visit::Stop;
    });
    ASSERT_EQ(added->GetTransparentColor(), 2);
  }
  CJVWinDoc* doc = nullptr;
  DSymbolContainer* symbols = nullptr;
};

TEST_F(Preview, TheWindowFollowsTheScreen) {
  struct Case {
    int width, height;
    QSize expected;
  };
  // The expected sizes are a fraction of the screen plus 3: 640 / 4 + 3 = 163, 240 + 3 = 243 and
  // 320 / 2 + 3 = 163.
  for (const Case& c : {Case{640, 480, {163, 123}}, Case{240, 64, {243, 67}}, Case{320, 240, {163, 123}}}) {
    testsupport::CurrentScreen screen(c.width, c.height, 16);
    SymbolPreview preview;
    DrawSymbolPreview("", preview);
    EXPECT_EQ(preview.size(), c.expected) << c.width;
    EXPECT_EQ(preview.Picture().pixelColor(50, 50), QColor(Qt::white));
  }
}

TEST_F(Preview, AProjectSymbolWinsAndLargeOnesAreReduced) {
  BuiltInTerminal terminal(320, 240, 16);
  terminal.bitmap = AnyBitmapResource();
  FixedContext context;
  context.SetProject(doc->GetProject());
  context.SetTerminal(&terminal);
  SymbolPreview preview;
  DrawSymbolPreview("UNKNOWN", preview);
  EXPECT_EQ(preview.Picture().pixelColor(1, 1), QColor(Qt::white));
  if (terminal.bitmap) {
    DrawSymbolPreview("PUMP", preview);
    bool drawn = false;
    // The picture can be whichever resource was found first, so no exact colour is expected, just
    // one pixel in row 2 that is not white.
    for (int x = 1; x < 40 && !drawn; ++x) drawn = preview.Picture().pixelColor(x, 2) != QColor(Qt::white);
    EXPECT_TRUE(drawn) << "the built-in picture";
  }
  // Twice the client area minus 2 wide: drawn at half size.
  AddSymbol("PUMP", 2 * (160 + 3 - 2), 20);
  // The project now has a "PUMP" too, 322 x 20 pixels. Halved it is 161 x 10 and starts at (1, 1),
  // so it covers columns 1 to 161 and rows 1 to 10.
  DrawSymbolPreview("PUMP", preview);
  const QImage& p = preview.Picture();
  EXPECT_EQ(p.pixelColor(1, 1), QColor(255, 255, 255)) << "the transparent pixel in colour 15";
  EXPECT_EQ(p.pixelColor(2, 1), QColor(128, 0, 0));
  EXPECT_EQ(p.pixelColor(160, 10), QColor(128, 0, 0));
  EXPECT_EQ(p.pixelColor(5, 11), QColor(Qt::white)) << "20 rows become 10";
  EXPECT_EQ(p.pixelColor(5, 10), QColor(128, 0, 0));
}

TEST_F(Preview, SymbolNamesAreTheProjectsThenTheBuiltInOnes) {
  BuiltInTerminal terminal(320, 240, 16);
  FixedContext context;
  context.SetProject(doc->GetProject());
  context.SetTerminal(&terminal);
  AddSymbol("VALVE", 4, 4);
  AddSymbol("MOTOR", 4, 4);
  QComboBox combo;
  FillSymbolNameCombo(combo);
  QStringList names;
  for (int i = 0; i < combo.count(); ++i) names << combo.itemText(i);
  // The project's symbols stay in the order they were added, unsorted, and the terminal's names
  // follow in index order.
  EXPECT_EQ(names, QStringList({"VALVE", "MOTOR", "ARROW", "LAMP"}));
}

}  // namespace

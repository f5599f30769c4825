// "Color Scheme" (375) on a project of a colour terminal: mixed selections,
// "[Current default]", Apply with and without "Apply to all objects", scheme
// files with missing and bad keys, Save as and load, and failed writes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "model/blocks/DGraphicBlock.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/core/TerminalFolderPath.h"
#include "model/core/ObjectTypeTable.h"
#include "support/DialogDriving.h"
#include "support/ShellProjectFixture.h"
#include "model/blocks/BlockServices.h"
#include "ui/CDiaColorScheme.h"
#include "ui/ColorSchemeCombo.h"
#include "ui/DialogRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/SmallDialogs.h"

namespace {

using D = CDiaColorScheme;
namespace fs = std::filesystem;
constexpr int kColourTerminal = 23;

// Gives each test a project on a colour terminal and an empty scheme folder, so that the scheme
// files present are just those the test writes.
class ColorScheme : public testsupport::ShellProjectFixture, protected uitest::DialogDriving {
 protected:
  void SetUp() override {
    // The base fixture comes first, since root is used below. The project has to exist before the
    // folder is built, because the folder is that of the current terminal.
    ShellProjectFixture::SetUp();
    RegisterSharedDialogs();
    RegisterColorSchemeDialog();
    ASSERT_TRUE(root->CreateProjectFor(kColourTerminal, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    TerminalFolderPath folder;
    ASSERT_GT(folder.BuildColorFolder(GetCurrentTerminal()), 0);
    folder_ = folder.GetPath();
    // Files already in the folder would turn up in the scheme list and shift what a name or a
    // prefix finds.
    for (const auto& f : fs::directory_iterator(folder_)) fs::remove_all(f.path());
  }
  // Terminal and scheme name are set before InitDialog, which works from them. The check inside is
  // an EXPECT because a fatal gtest assertion cannot be used in a function that returns a value.
  std::unique_ptr<D> Open(const std::string& scheme) {
    auto dlg = std::make_unique<D>();
    dlg->SetTerminal(GetCurrentTerminal());
    dlg->SetSchemeName(scheme);
    uitest::ShowActive(*dlg);
    EXPECT_TRUE(dlg->InitDialog());
    return dlg;
  }
  static QListWidget& Fields(D& dlg) { return *FindControlAs<QListWidget>(dlg, D::kFields); }
  // A list row is not an index into the colour table. Each item carries its table entry under
  // kEntryRole, so go through this before calling GetColor with a row.
  static int EntryAt(D& dlg, int row) { return Fields(dlg).item(row)->data(ColorFieldListBox::kEntryRole).toInt(); }
  // Picks the colour with the button (the Color Selection dialog answers it).
  static void Pick(D& dlg, uint32_t color) {
    // The scripted answer is installed only for the length of this call, so the click must finish
    // with the selection before the scope ends.
    ScopedDialog pick(kColorSelectionDialog, [color](DialogRequest& r) {
      auto* request = static_cast<ColorSelectionRequest*>(r.object);
      request->chosen = color;
      request->modified = true;
      return static_cast<int>(QDialog::Accepted);
    });
    Click(dlg, D::kColor);
  }
  void WriteScheme(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the next line reads it.
    std::ofstream(folder_ + "/" + name + ".clr") << text;
  }
  std::vector<std::string> Asked() const { return prompt.Texts(); }
  std::string folder_;
};

// Only the second row is selected here, yet the pick colours row 0 too: the dialog opens with row
// 0 already selected. A mixed selection shows kNoColor instead of the colour of one of its fields.
TEST_F(ColorScheme, TwoFieldsOfDifferentColoursShowNoColourAndAPickSetsBoth) {
  auto dlg = Open(kCurrentDefaultScheme);
  QListWidget& fields = Fields(*dlg);
  ASSERT_GT(fields.count(), 2);
  // Two fields of different colours.
  int other = 1;
  while (other < fields.count() && dlg->Table().GetColor(EntryAt(*dlg, other)) == dlg->Table().GetColor(EntryAt(*dlg, 0)))
    ++other;
  // Guards the search above: if all rows had the colour of row 0, there would be no mixed
  // selection to test.
  ASSERT_LT(other, fields.count());
  fields.item(other)->setSelected(true);
  auto* button = dynamic_cast<ColorButton*>(FindControl(*dlg, D::kColor));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetColorValue(), kNoColor);
  Pick(*dlg, 5);
  EXPECT_EQ(dlg->Table().GetColor(EntryAt(*dlg, 0)), 5u);
  EXPECT_EQ(dlg->Table().GetColor(EntryAt(*dlg, other)), 5u);
  EXPECT_TRUE(dlg->IsModified());
}

TEST_F(ColorScheme, TheCurrentDefaultCanNeitherBeDeletedNorChanged) {
  auto dlg = Open(kCurrentDefaultScheme);
  EXPECT_FALSE(Enabled(*dlg, D::kDelete));
  // Called directly because the disabled button would not pass a click on. The handler has its own
  // refusal, which is the first message expected below.
  dlg->OnDelete();
  Pick(*dlg, 9);
  // Control 1 accepts the dialog. With a changed default it must refuse and stay open, which gives
  // the second message.
  Click(*dlg, 1);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Can not delete [Current default].", "Cannot change [Current default]."}));
  for (const PromptRequest& r : prompt.asked) EXPECT_EQ(r.caption, "Color scheme");
}

// The fallback works key by key. 5 is taken, "abc" and 300 (the terminal has 16 colours) give way
// to the defaults, " 12 " is read as 12 in spite of its blanks, and entries absent from the file
// keep their defaults. None of this raises a prompt.
TEST_F(ColorScheme, MissingAndBadKeysReadAsTheDefaults) {
  WriteScheme("PARTIAL", "[ColorScheme]\nNumberOfColors=16\nGraphicBlockBgColor=5\nTextBlockFgColor=abc\n"
                         "TextBlockBgColor=300\nGrLineFgColor= 12 \n");
  DefaultColorTable defaults;
  auto dlg = Open("PARTIAL");
  EXPECT_TRUE(prompt.asked.empty());
  const DefaultColorTable& table = dlg->Table();
  EXPECT_EQ(table.GetColor(0), 5u);
  EXPECT_EQ(table.GetColor(2), defaults.GetColor(2));   // not a number
  EXPECT_EQ(table.GetColor(3), defaults.GetColor(3));   // not one of the terminal's colours
  EXPECT_EQ(table.GetColor(47), 12u);
  for (int i : {1, 4, 27, 50, 66}) EXPECT_EQ(table.GetColor(i), defaults.GetColor(i)) << i;
  EXPECT_TRUE(Enabled(*dlg, D::kDelete));
}

TEST_F(ColorScheme, SaveAsThenLoadGivesTheSameTable) {
  auto dlg = Open(kCurrentDefaultScheme);
  Pick(*dlg, 11);
  ScopedDialog name(CDiaNewName::kTemplateId, [](DialogRequest& r) {
    r.textOut = "MINE";
    return static_cast<int>(QDialog::Accepted);
  });
  // The save asks for its name through the scripted dialog above. Afterwards the dialog stands on
  // the new scheme and counts as unmodified.
  dlg->OnSaveAs();
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(dlg->GetSchemeName(), "MINE");
  EXPECT_FALSE(dlg->IsModified());
  // A second dialog reads the file afresh, so the comparison covers writing and reading together.
  auto again = Open("MINE");
  for (int i = 0; i < DefaultColorTable::kEntries; ++i) EXPECT_EQ(again->Table().GetColor(i), dlg->Table().GetColor(i)) << i;
  // Without this check two tables of plain defaults would also pass; 11 proves that the pick
  // reached the file.
  EXPECT_EQ(again->Table().GetColor(EntryAt(*again, 0)), 11u);
}

TEST_F(ColorScheme, TheSchemeListRefillsWhenItDropsDownKeepingTheChoice) {
  WriteScheme("ALPHA", "[ColorScheme]\nNumberOfColors=16\nGraphicBlockBgColor=4\n");
  WriteScheme("OMEGA", "[ColorScheme]\nNumberOfColors=16\nGraphicBlockBgColor=6\n");
  auto dlg = Open("OMEGA");
  auto* schemes = FindControlAs<QComboBox>(*dlg, D::kScheme);
  Pick(*dlg, 9);
  // Saved meanwhile by another window: listed at the drop-down, while the
  // chosen scheme and its unsaved picks stay.
  WriteScheme("BETA", "[ColorScheme]\nNumberOfColors=16\n");
  // Dropping the list down is what refills it. It is closed again at once, since only the refill
  // matters here.
  schemes->showPopup();
  schemes->hidePopup();
  EXPECT_NE(schemes->findText("BETA"), -1);
  EXPECT_EQ(schemes->currentText(), "OMEGA");
  EXPECT_EQ(dlg->Table().GetColor(EntryAt(*dlg, 0)), 9u);
  // Deleted meanwhile: the first entry and its colours take its place.
  fs::remove(folder_ + "/OMEGA.clr");
  schemes->showPopup();
  schemes->hidePopup();
  EXPECT_EQ(schemes->findText("OMEGA"), -1);
  // With the chosen file gone there is nothing left to keep, so the pick of 9 is given up as well
  // and the table goes back to the defaults.
  EXPECT_EQ(dlg->GetSchemeName(), kCurrentDefaultScheme);
  EXPECT_EQ(dlg->Table().GetColor(0), DefaultColorTable().GetColor(0));
  EXPECT_FALSE(Enabled(*dlg, D::kDelete));
}

TEST_F(ColorScheme, TheFieldListsTabStopsAreTheDialogsUnitsInPixels) {
  auto dlg = Open(kCurrentDefaultScheme);
  auto* list = dynamic_cast<ColorFieldListBox*>(FindControl(*dlg, D::kFields));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->TabStopPixels().empty());
  const DialogUnits units(dlg->font());
  // The empty case comes last on purpose: it has to clear the three stops of the case before it.
  const std::vector<std::vector<int>> cases = {{40}, {20, 60, 100}, {}};
  for (const std::vector<int>& stops : cases) {
    list->SetTabStops(stops);
    std::vector<int> expected;
    for (int stop : stops) expected.push_back(units.ToPixelsX(stop));
    EXPECT_EQ(list->TabStopPixels(), expected);
  }
  // A tab puts the rest of the text at the stop: the same item drawn with a
  // far stop leaves more of its start blank than with a near one.
  list->item(0)->setText("A\tB");
  // Returns the rightmost column of the item that differs from the background, or -1 for a blank
  // one. The background is sampled at the top middle, where the short text does not reach. A strip
  // at the right end, as wide as the row is high, is left out of the scan.
  const auto inkEnd = [&](int stop) {
    list->SetTabStops(std::vector<int>{stop});
    const QImage image = list->viewport()->grab(list->visualItemRect(list->item(0))).toImage();
    int last = -1;
    const QRgb background = image.pixel(image.width() / 2, 0);
    for (int x = 0; x < image.width() - image.height(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != background) last = x;
    return last;
  };
  // The two stops lie 90 dialog units apart. Asking for more than 60 units between the ink ends
  // leaves room for rounding and glyph shapes, yet fails if the tab ignores the stops.
  EXPECT_GT(inkEnd(120), inkEnd(30) + units.ToPixelsX(60));
}

TEST_F(ColorScheme, AFailedWriteKeepsTheOldFileAndTheDialog) {
  // A file too large to be read is never written over.
  const std::string path = folder_ + "/BIG.clr";
  {
    // The filler alone is as long as the limit, so the header lines push the file over it. The
    // inner scope closes the stream before the size is taken.
    std::ofstream big(path);
    big << "[ColorScheme]\nGraphicBlockBgColor=3\n" << std::string(IniFile::kMaxFileSize, ';') << "\n";
  }
  const auto size = fs::file_size(path);
  DefaultColorTable table;
  table.SetColor(0, 7);
  // The refusal is checked on the save function first and then through the dialog, which has to
  // report it and stay open. The unchanged file size stands for the untouched file in both.
  EXPECT_FALSE(SaveColorSchemeFile(path, table));
  EXPECT_EQ(fs::file_size(path), size);
  auto dlg = Open("BIG");
  Pick(*dlg, 4);
  Click(*dlg, 1);
  EXPECT_TRUE(dlg->isVisible());
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, "Could not save changes.");
  EXPECT_EQ(prompt.asked.back().caption, "Color scheme");
  EXPECT_EQ(fs::file_size(path), size);
}

// Apply writes the scheme's colours into the existing objects. Without "Apply to all objects" the
// foregrounds of the four shapes keep their 13, while the TextColor of type 51 is written either
// way.
TEST_F(ColorScheme, ApplyLeavesTheShapesForegroundsUnlessAllObjectsAndMarksWhatChanged) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  auto* block = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(30, true));
  ASSERT_NE(block, nullptr);
  struct Shape {
    int type;
    const char* key;
    bool alwaysApplied;
  };
  // The flag says whether the colour is written even with the box unchecked.
  const Shape shapes[] = {{44, "FgColor", false}, {49, "FgColor", false}, {39, "FgColor", false},
                          {30, "FgColor", false}, {51, "TextColor", true}};
  std::vector<DBase*> objects;
  for (const Shape& s : shapes) {
    DBase* object = TypeTableFindFactory(s.type);
    ASSERT_NE(object, nullptr) << s.type;
    block->AddTail(object);
    objects.push_back(object);
  }
  // Reads one property as text by walking the object's entries and stopping at the key. If the key
  // is missing the text stays empty, which matches no expected colour.
  auto colourOf = [](DBase& o, const char* key) {
    std::string text;
    ForEachWalkerEntry(o, [&](PropertyWalkerEntry& e) {
      if (e.property->GetKey() != std::string_view(key)) return true;
      text = e.property->ToString();
      return false;
    });
    return text;
  };
  auto setColour = [](DBase& o, const char* key, const char* value) {
    ForEachWalkerEntry(o, [&](PropertyWalkerEntry& e) {
      if (e.property->GetKey() == std::string_view(key)) e.property->FromString(value);
      return true;
    });
  };
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    // The pass before may have changed the objects, so each pass starts again from 13. The
    // modified flags are cleared after the colours are set, so that a flag found later comes from
    // Apply alone.
    for (size_t i = 0; i < objects.size(); ++i) {
      setColour(*objects[i], shapes[i].key, "13");
      objects[i]->SetModified(false);
    }
    GetCurrentProject()->SetModified(false);
    auto dlg = Open(kCurrentDefaultScheme);
    FindControlAs<QCheckBox>(*dlg, D::kAllObjects)->setChecked(all);
    prompt.answer = PromptAnswer::Yes;
    prompt.asked.clear();
    Click(*dlg, D::kApply);
    ASSERT_EQ(prompt.asked.size(), 1u);
    // The question mentions the exception exactly when the box is unchecked, so the two sides must
    // always be opposite.
    EXPECT_EQ(prompt.asked[0].text.find("(except lines") != std::string::npos, !all);
    for (size_t i = 0; i < objects.size(); ++i) {
      const int entry = DefaultColorTable::FindColorIndex(shapes[i].type, shapes[i].key);
      const bool applied = all || shapes[i].alwaysApplied;
      const std::string expected = applied ? std::to_string(dlg->Table().GetColor(entry)) : "13";
      EXPECT_EQ(colourOf(*objects[i], shapes[i].key), expected) << shapes[i].type;
      // An object is marked only if its value really changed: were the scheme's colour for the
      // entry 13 as well, it would be applied without marking the object.
      EXPECT_EQ(objects[i]->IsModified(), applied && expected != "13") << shapes[i].type;
    }
  }
}

// The project settings' "&Change..." runs it by id on the chosen terminal.
TEST_F(ColorScheme, RunByIdItHandsBackTheChosenScheme) {
  WriteScheme("PLANT", "[ColorScheme]\nNumberOfColors=16\n");
  ASSERT_TRUE(HasDialog(D::kTemplateId));
  DialogRequest request;
  request.context = GetCurrentTerminal();
  // No scheme is called "PL", so the dialog opens on the first one beginning with it, and
  // accepting hands back the full name.
  request.text = "PL";
  request.number = 1;  // Apply disabled
  bool ran = false;
  // RunDialogOk blocks in the modal loop, so the dialog is driven from a timer that fires inside
  // it. Capturing locals by reference works because they are still alive while the call runs.
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    ran = true;
    EXPECT_FALSE(Enabled(*dlg, D::kApply));
    Click(*dlg, 1);
  });
  EXPECT_TRUE(RunDialogOk(D::kTemplateId, request));
  // Shows that the timer really met the dialog and drove it.
  EXPECT_TRUE(ran);
  EXPECT_EQ(request.textOut, "PLANT");
}

}  // namespace

namespace {

// The scheme the dialog opens on: the entry of exactly that name (any case)
// wherever it stands; only a name without its own entry takes the first
// entry that begins with it, searched from the third entry on and around,
// else the first entry.
TEST(ColorSchemeEntry, TheNamedSchemeItselfBeforeOneItBegins) {
  const QStringList entries = {"[Current default]", "PL", "PLANT", "PLANTS", "OTHER"};
  // "PL" finds its own entry 1 although PLANT begins with it too. "PLA" has no entry and gets 2,
  // the first match from the third entry on. The empty name begins every entry and so also gets 2,
  // while "PLANTSX" is longer than any match and falls back to 0.
  const struct {
    const char* name;
    int entry;
  } cases[] = {{"PL", 1},     {"pl", 1},     {"PLANT", 2}, {"PLANTS", 3}, {"OTHER", 4},
               {"PLA", 2},    {"PLANTSX", 0}, {"", 2},      {"[Current default]", 0}, {"none", 0}};
  for (const auto& c : cases) EXPECT_EQ(SchemeEntryFor(entries, QString::fromLatin1(c.name)), c.entry) << c.name;
  // Only two entries: the search from the third one wraps to the first.
  EXPECT_EQ(SchemeEntryFor({"[Current default]", "PLANT"}, "PL"), 1);
  // With a single entry that does not match, the search ends at the fallback, entry 0.
  EXPECT_EQ(SchemeEntryFor({"[Current default]"}, "PL"), 0);
}

}  // namespace

namespace {

// The scheme list reads in name order (letter case aside), after
// "[Current default]", however the folder hands its files out; hidden files
// and other extensions are no schemes.
TEST_F(ColorScheme, TheSchemeListIsInNameOrder) {
  // Written out of order, so that neither the order of creation nor that of the folder listing can
  // pass for sorting by accident.
  for (const char* name : {"delta", "Alpha", "echo", "charlie", "Bravo", ".hidden"}) WriteScheme(name, "[ColorScheme]\n");
  std::ofstream(folder_ + "/notes.txt") << "x";
  QComboBox combo;
  // The result is 1 although six entries are listed below, so it must not be taken for their
  // number.
  EXPECT_EQ(FillColorSchemeCombo(combo, GetCurrentTerminal()), 1);
  QStringList shown;
  for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
  EXPECT_EQ(shown.join(QLatin1Char(',')).toStdString(), "[Current default],Alpha,Bravo,charlie,delta,echo");
  // QComboBox by itself makes the first item added to an empty list current. The fill leaves no
  // choice instead, so the caller has to select the entry it wants.
  EXPECT_EQ(combo.currentIndex(), -1);
}

}  // namespace

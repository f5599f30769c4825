// The key filters, the OEM controls, "New name", "Block No", the combo
// fillers and the resize layout, typed into and driven through real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "model/contents/ListPartServices.h"
#include "model/contents/Password.h"
#include "model/core/CurrentContext.h"
#include "model/core/OemText.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "ui/ComboBinding.h"
#include "ui/KeyFilters.h"
#include "ui/OemControls.h"
#include "ui/ResizeLayout.h"
#include "ui/SmallDialogs.h"

namespace {

// The beep hook is called as a plain function without arguments, so the count lives in a global
// and not in the fixture.
int g_beeps = 0;
void CountBeep() { ++g_beeps; }

// The beep hook outlives a single test. SetUp zeroes the count before it installs CountBeep, and
// TearDown puts null back so that no later test counts into it.
class SharedControls : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    g_beeps = 0;
    SetKeyFilterBeep(&CountBeep);
  }
  void TearDown() override { SetKeyFilterBeep(nullptr); }
  testsupport::RecordingPrompt prompt;
};

// Typing and pasting are checked apart. Of the five typed keys, three letters arrive upper-cased,
// while the full stop and the blank are each refused with one beep, hence 2. A paste with refused
// characters is not dropped as a whole: "x y.z" loses its blank and its full stop and comes in as
// XYZ.
TEST_F(SharedControls, TheNameFilterUpperCasesAndRefusesBlanksAndFullStops) {
  QLineEdit edit;
  ASSERT_TRUE(InstallEditKeyFilter(&edit, AcceptNameChar));
  uitest::ShowActive(edit);
  QTest::keyClicks(&edit, "a.b c");
  EXPECT_EQ(edit.text(), "ABC");
  EXPECT_EQ(g_beeps, 2);
  edit.clear();
  QApplication::clipboard()->setText("x y.z");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "XYZ");
}

// A single refused key leaves the field empty and beeps once. Pasted text is filtered as a whole,
// so "12-3" keeps its digits in order and becomes 123.
TEST_F(SharedControls, PasteByAnyRoadIsFilteredWhole) {
  QLineEdit edit;
  InstallEditKeyFilter(&edit, AcceptDigitOrBlank);
  uitest::ShowActive(edit);
  QTest::keyClick(&edit, Qt::Key_Minus);
  EXPECT_EQ(g_beeps, 1);
  EXPECT_EQ(edit.text(), "");
  // The context menu's paste, a drop and the middle button all end in an
  // edit by the user.
  QApplication::clipboard()->setText("12-3");
  edit.paste();
  // Emitting textEdited by hand hands the filter the field's current text, as an edit by the user
  // would.
  emit edit.textEdited(edit.text());
  EXPECT_EQ(edit.text(), "123");
}

std::optional<QFont> FakeTerminalFont() { return QFont(QStringLiteral("Monospace"), 9); }
// The query is installed as a plain function pointer, so its answer has to come from a global that
// the test can switch.
bool g_useOemFont = false;
bool UseOemOption() { return g_useOemFont; }

TEST_F(SharedControls, TheTerminalFontConvertsTypedTextOnlyWhileItShows) {
  SetTerminalFontSource(&FakeTerminalFont);
  SetUseOemFontQuery(&UseOemOption);
  // Source, query and answer must all stand before the control is built: the first expectation
  // finds the font already applied, with no call to ApplyTerminalFont.
  g_useOemFont = true;
  CQOVEditOem edit;
  EXPECT_TRUE(edit.IsTerminalFontApplied());
  EXPECT_FALSE(HasAnsiFont(&edit));
  uitest::ShowActive(edit);
  const auto typeUmlaut = [&] {
    // A with diaeresis, ANSI 0xC4.
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Adiaeresis, QString(QChar(0xC4)), Qt::NoModifier);
  };
  typeUmlaut();
  const std::string oem = edit.GetText();
  ASSERT_EQ(oem.size(), 1u);
  // The expected byte comes from the model's own conversion, so the test writes no fixed OEM code
  // down. GetTextAsAnsi then has to lead back to the typed 0xC4.
  EXPECT_EQ(oem, AnsiToTerminalOem("\xC4")) << "held in the OEM code page";
  EXPECT_EQ(edit.GetTextAsAnsi(), "\xC4");

  // After the switch changes, ApplyTerminalFont is called to bring the control in line with it.
  // The field is cleared before typing again so that GetText holds the new character alone.
  g_useOemFont = false;
  edit.ApplyTerminalFont();
  EXPECT_FALSE(edit.IsTerminalFontApplied());
  EXPECT_TRUE(HasAnsiFont(&edit));
  edit.clear();
  typeUmlaut();
  EXPECT_EQ(edit.GetText(), "\xC4") << "no conversion after the font went";
  // The fixture resets only the beep, so this test has to take back the font source and the query
  // it installed.
  SetTerminalFontSource(nullptr);
  SetUseOemFontQuery(nullptr);
}

// Both ends of the range count: 255 - 32 + 1 = 224 entries. Entry 0 is the blank, code 32, and
// entry 223 is 32 + 223 = 255.
TEST_F(SharedControls, TheCharacterComboHoldsTheCodes32To255) {
  OemCharCombo combo;
  ASSERT_EQ(combo.count(), 224);
  EXPECT_EQ(OemCharCombo::CodeOf(combo.itemText(0)), 32);
  EXPECT_EQ(OemCharCombo::CodeOf(combo.itemText(223)), 255);
}

// The name is given in ANSI bytes and goes through FromAnsi before it reaches the edit field.
struct NameCase {
  const char* name;
  const char* message;  // null: accepted
};

TEST_F(SharedControls, NewNameAcceptsAndRefusesWithItsMessages) {
  const NameCase cases[] = {
      {"\xC5KE_1", nullptr},
      {"!#-_", nullptr},
      {"", "Name cannot be empty."},
      {"ABCDEFGHI", "Please do not enter more than 8 characters."},
      {"a.b", "Name contains invalid characters."},
  };
  for (const NameCase& c : cases) {
    // One recorder serves all cases, so it is emptied first; the size checks below then count this
    // case's questions only.
    prompt.asked.clear();
    CDiaNewName dlg;
    // The name and the texts are set before InitDialog, which has to bring up the edit field with
    // the old name selected, ready to be typed over.
    dlg.SetName("OLD");
    dlg.SetTexts("Colour scheme", "Scheme name");
    ASSERT_TRUE(dlg.InitDialog());
    uitest::ShowActive(dlg);
    auto* edit = FindControlAs<QLineEdit>(dlg, CDiaNewName::kEdit);
    EXPECT_EQ(edit->selectedText(), "OLD");
    // setText sends no key events and no textEdited, so a name such as "a.b" reaches the check
    // made on Return without being filtered on the way.
    edit->setText(FromAnsi(c.name));
    QTest::keyClick(edit, Qt::Key_Return);
    if (!c.message) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
      EXPECT_EQ(dlg.GetName(), c.name);
      EXPECT_TRUE(prompt.asked.empty());
      continue;
    }
    // A refused name keeps the dialog open and asks exactly one question, whose caption is the
    // first text given to SetTexts.
    EXPECT_TRUE(dlg.isVisible()) << c.name;
    ASSERT_EQ(prompt.asked.size(), 1u) << c.name;
    EXPECT_EQ(prompt.asked[0].text, c.message);
    EXPECT_EQ(prompt.asked[0].caption, "Colour scheme");
    // Cancel gives back the name it started with, without a question.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetName(), "OLD");
    EXPECT_EQ(prompt.asked.size(), 1u);
  }
}

// Naming a colour scheme is no change of the project: OK leaves the active
// document unmodified, and typing marks no caption.
TEST_F(SharedControls, NewNameLeavesTheProjectAndItsCaptionAlone) {
  // A static can be used in the lambda without a capture. It is zeroed by hand because it keeps
  // its value when the test is repeated in the same process.
  static int marked;
  marked = 0;
  // The hooks are shared by the whole program, so the ones found here are kept and put back at the
  // end.
  const ActiveDocumentHooks before = GetActiveDocumentHooks();
  ActiveDocumentHooks hooks;
  hooks.setModified = [] { ++marked; };
  InstallActiveDocumentHooks(hooks);
  CDiaNewName dlg;
  dlg.SetTexts("Save color scheme", "Color scheme");
  ASSERT_TRUE(dlg.InitDialog());
  uitest::ShowActive(dlg);
  auto* edit = FindControlAs<QLineEdit>(dlg, CDiaNewName::kEdit);
  QTest::keyClicks(edit, "PLANT");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Save color scheme");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetName(), "PLANT");
  EXPECT_EQ(marked, 0);
  InstallActiveDocumentHooks(before);
}

// Nine entries stand for levels 0 to 8, and entry 0 has an empty name. The names are therefore
// shifted by one: Name(7) is set to "L8" and shows at entry 8.
TEST_F(SharedControls, PasswordLevelsAndNames) {
  DPassword password;
  for (int i = 0; i < DPassword::kLevels; ++i) password.Name(i).Set("L" + std::to_string(i + 1));
  QComboBox levels, names;
  EXPECT_TRUE(FillPasswordLevelCombos(password, levels, names));
  ASSERT_EQ(levels.count(), 9);
  EXPECT_EQ(levels.itemText(0), "0");
  EXPECT_EQ(levels.itemText(8), "8");
  ASSERT_EQ(names.count(), 9);
  EXPECT_EQ(names.itemText(0), "");
  EXPECT_EQ(names.itemText(8), "L8");
}

// The first two factors are the shares of extra width that go to x and to the width, the last two
// the shares of extra height that go to y and to the height. At or below the template size of 200
// by 100 nothing moves or shrinks.
TEST_F(SharedControls, TheLayoutMovesAndStretchesOnlyBeyondTheTemplate) {
  QWidget window;
  window.resize(200, 100);
  auto* moving = new QWidget(&window);
  moving->setGeometry(10, 10, 30, 20);
  auto* wide = new QWidget(&window);
  wide->setGeometry(10, 40, 50, 20);
  ResizeLayout layout(window, QSize(200, 100));
  layout.AddControl(moving, 0.5, 0, 1, 0);
  layout.AddControl(wide, 0, 1.0, 0, 0.5);
  layout.Resize(200, 100);
  EXPECT_EQ(moving->geometry(), QRect(10, 10, 30, 20));
  layout.Resize(150, 80);
  EXPECT_EQ(moving->geometry(), QRect(10, 10, 30, 20));
  EXPECT_EQ(wide->geometry(), QRect(10, 40, 50, 20));
  // 100 extra pixels of width: x becomes 10 + 0.5 * 100 = 60, and the wide control grows to 50 +
  // 1.0 * 100 = 150.
  layout.Resize(300, 100);
  EXPECT_EQ(moving->geometry(), QRect(60, 10, 30, 20));
  EXPECT_EQ(wide->geometry(), QRect(10, 40, 150, 20));
  // 41 extra pixels of height: y becomes 10 + 41 = 51, and the height 20 + 0.5 * 41 = 40.5 is cut
  // to 40. The x of 60 stays, since offsets count from the template and do not add up over calls.
  layout.Resize(300, 141);
  EXPECT_EQ(moving->geometry(), QRect(60, 51, 30, 20));
  EXPECT_EQ(wide->geometry(), QRect(10, 40, 150, 40));
}

}  // namespace

#include "ui/ObListIterator.h"

namespace {

// Null ends a walk in either direction, so the empty list gives none at the first call. The same
// iterator walks forward and then back, as First and Last each start afresh.
TEST(ObListIteratorTest, VisitsEachElementOnceEitherWay) {
  int a = 1, b = 2, c = 3;
  for (const std::list<int*>& list : {std::list<int*>{}, std::list<int*>{&a}, std::list<int*>{&a, &b, &c}}) {
    ObListIterator<int> it(&list);
    EXPECT_EQ(it.GetCount(), static_cast<int>(list.size()));
    std::vector<int> forward, backward;
    for (int* p = it.First(); p; p = it.Next()) forward.push_back(*p);
    for (int* p = it.Last(); p; p = it.Previous()) backward.push_back(*p);
    std::vector<int> expected;
    for (int* p : list) expected.push_back(*p);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, std::vector<int>(expected.rbegin(), expected.rend()));
  }
  ObListIterator<int> none;
  // A count of -1 tells an iterator without a list from one over an empty list, which answers 0.
  EXPECT_EQ(none.GetCount(), -1);
  EXPECT_EQ(none.First(), nullptr);
  EXPECT_EQ(none.Next(), nullptr);
}

}  // namespace

#include <QDir>
#include <QTemporaryDir>

#include "support/ScreenTerminal.h"
#include "ui/BitmapFileItem.h"

namespace {

// The picture is cut to the screen, not scaled. The item's height is the screen's 240, while the
// bitmap measures one pixel less each way, 319 by 239. It has 4 bits per pixel, so (250, 5, 5)
// turns into the palette's pure red. A second GetDIB must return the same pointer.
TEST(BitmapFileItemTest, APictureLargerThanTheScreenIsCutToItInTheTerminalsColours) {
  uitest::EnsureApplication();
  testsupport::CurrentScreen screen(320, 240, 16);
  QTemporaryDir dir;
  const QString path = dir.filePath("big.png");
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(QColor(250, 5, 5));
  ASSERT_TRUE(picture.save(path));
  BitmapFileItem item("big", path.toStdString(), BitmapFileItem::MakeInfo(400, 300));
  EXPECT_EQ(item.GetHeight(), 240);
  const Dib* dib = item.GetDIB();
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->GetWidth(), 319);
  EXPECT_EQ(dib->GetHeight(), 239);
  EXPECT_EQ(dib->GetBitCount(), 4);
  EXPECT_EQ(dib->GetColor(dib->GetPixel(10, 10)), 0xFF0000u) << "the terminal's red";
  EXPECT_EQ(item.GetDIB(), dib) << "made once";

  // A file that is no picture, and one whose header claims a giant size.
  const QString text = dir.filePath("text.png");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  EXPECT_EQ(BitmapFileItem("t", text.toStdString(), {}).GetDIB(), nullptr);
  const QString giant = dir.filePath("giant.bmp");
  // 54 bytes are just the two BMP headers, 14 + 40, with no pixel data behind them. At 100000 by
  // 100000 pixels and 24 bits the picture would need about 30 GB, so GetDIB has to answer null.
  QByteArray bmp(54, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  // Writes a 32-bit value with its lowest byte first: 100000 is 0x000186A0 and is stored as A0 86
  // 01 00.
  auto put = [&](int at, int32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(2, 54);
  put(10, 54);
  put(14, 40);
  put(18, 100000);
  put(22, 100000);
  bmp[26] = 1;
  bmp[28] = 24;
  QFile g(giant);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(bmp);
  g.close();
  EXPECT_EQ(BitmapFileItem("g", giant.toStdString(), {}).GetDIB(), nullptr);
}

}  // namespace

namespace {

// A terminal with fonts of two sizes only.
class TwoFontTerminal : public testsupport::ScreenTerminal {
 public:
  TwoFontTerminal() : ScreenTerminal(320, 240, 16) {}
  // Zero means the terminal has the font, any other value refuses it. The cast requires that only
  // font properties are passed in.
  int ValidateFont(const Property& p) const override {
    const std::string size = static_cast<const FontProperty&>(p).GetSizeText();
    return size == "6x8" || size == "16x16" ? 0 : 1040;
  }
};

TEST(FontSizeCombo, OffersOnlyTheSizesTheTerminalHas) {
  uitest::EnsureApplication();
  TwoFontTerminal terminal;
  FixedContext context;
  // The sizes offered depend on the current terminal, so it must be set before a combo is bound.
  context.SetTerminal(&terminal);
  FontProperty font;
  font.SetSizeText("16x16");
  QComboBox combo;
  EXPECT_TRUE(BindComboToChoices(font, combo));
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "6x8");
  EXPECT_EQ(combo.currentText(), "16x16");
  font.SetSizeText("8x8");
  QComboBox other;
  // 8x8 is not among the sizes offered: binding answers false and leaves nothing selected instead
  // of falling back to another size.
  EXPECT_FALSE(BindComboToChoices(font, other));
  EXPECT_EQ(other.currentIndex(), -1);
}

}  // namespace

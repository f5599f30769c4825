/*
 * Checks how the property classes turn their values into archive bytes, text lines and display
 * strings and back, and which texts they accept. Two helpers carry a value from one property into
 * another, through an Archive or a TextFileContext held in memory, and the tests compare what
 * arrived. Reading text takes two steps: NextLine loads a line, then ImportText decides whether
 * that line belongs to the property. IsValidText judges a candidate text apart from any import.
 * Keyword properties also consult a rules object, which the tests reach through the fixture's
 * terminal.
 */
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "model/core/IOProperty.h"
#include "model/core/TextFileContext.h"
#include "platform/CRuntime.h"

namespace coretest {
namespace {

class PropertyTest : public CoreTest {};

// Writes a property to an archive and reads it into a fresh one.
template <class P>
void ArchiveRoundTrip(P& out, P& in) {
  Archive ar;
  out.Serialize(ar);
  Archive back(ar.GetData());
  in.Serialize(back);
  // Reader and writer must agree on the width: a reader that took fewer bytes than were written
  // would stop short of the length, and whatever followed in a larger archive would be read from
  // the wrong byte.
  EXPECT_EQ(back.GetPosition(), back.GetLength());
}

// Exports a property and imports the line into another one.
void TextRoundTrip(const Property& out, Property& in, int index = -1) {
  TextFileContext w;
  w.OpenMemory();
  // ASSERT_TRUE leaves only this helper, not the test that called it, so after a failed export the
  // caller still goes on to its own comparisons.
  ASSERT_TRUE(out.ExportText(w, index));
  std::string text = w.TakeText();
  TextFileContext r;
  // One value may take several lines, as an address with a name does, so each line is offered. The
  // result of ImportText is dropped, and a refused line shows only when the caller compares
  // values.
  r.OpenText(text);
  while (r.NextLine()) in.ImportText(r, index);
}

TEST_F(PropertyTest, EveryKindRoundTripsThroughArchiveAndText) {
  const PropertyDesc k{.key = "K"};
  // A reader that trimmed line ends would lose the blank after "world".
  StringProperty s1(k, "hello world "), s2(k);
  // Written raw, the line feed would split this value over two lines of text; the escapes keep it
  // on one.
  MultiLineStringProperty m1(k, "a\nb\r\\c"), m2(k);
  UIntProperty u1(k, 65535), u2(k);
  // 4000000000 lies above 2147483647, so a signed 32-bit step on the way would make it negative.
  ULongProperty l1(k, 4000000000u), l2(k);
  IntProperty i1(k, -123456), i2(k);
  BoolProperty b1(k, true), b2(k);
  DoubleProperty d1(k, -2.5e-7), d2(k);
  FontProperty f1(k, "Bold", "12x16"), f2(k);
  EnumProperty e1(kSamplePattern, 2), e2(kSamplePattern, 1);
  IOProperty io1(k, "D100"), io2(k);
  io1.SetName("Motor");
  std::vector<std::pair<Property*, Property*>> pairs = {{&s1, &s2}, {&m1, &m2}, {&u1, &u2}, {&l1, &l2},
                                                        {&i1, &i2}, {&b1, &b2}, {&d1, &d2}, {&f1, &f2},
                                                        {&e1, &e2}, {&io1, &io2}};
  for (auto [a, b] : pairs) {
    // The second property of a pair only supplies an object of the right kind and is not filled
    // itself. Each route gets its own probe, so a value left by the archive cannot hide a failed
    // text import.
    auto fresh = b->MakeProbe();
    ArchiveRoundTrip(*a, *fresh);
    EXPECT_EQ(fresh->ToString(), a->ToString()) << "archive of " << a->ToString();
    auto fromText = b->MakeProbe();
    TextRoundTrip(*a, *fromText);
    EXPECT_EQ(fromText->ToString(), a->ToString()) << "text of " << a->ToString();
  }
  // The loop compares ToString through Property pointers; the name is asked of IOProperty itself.
  IOProperty ioBack(k);
  TextRoundTrip(io1, ioBack);
  EXPECT_EQ(ioBack.GetName(), "Motor");
}

TEST_F(PropertyTest, ArchiveWidthsPerKind) {
  const PropertyDesc k{.key = "K"};
  struct Case {
    Property* p;
    size_t bytes;
  };
  UIntProperty u(k, 7);
  ULongProperty l(k, 7);
  IntProperty i(k, 7);
  BoolProperty b(k, true);
  DoubleProperty d(k, 1);
  EnumProperty e(kSamplePattern, 2);
  StringProperty s(k, "abc");
  // The archive has fixed widths that differ from the C++ types: a boolean takes 2 bytes, and so
  // do an unsigned word and an enumeration, whose values therefore end at 65535. The text "abc"
  // takes 4 bytes, one more than its characters. Changing a width would shift everything stored
  // after it.
  for (Case c : {Case{&u, 2}, Case{&l, 4}, Case{&i, 4}, Case{&b, 2}, Case{&d, 8}, Case{&e, 2}, Case{&s, 4}}) {
    Archive ar;
    c.p->Serialize(ar);
    EXPECT_EQ(ar.GetLength(), c.bytes) << c.p->ToString();
  }
}

TEST_F(PropertyTest, UnsignedWordImportAndChecks) {
  const PropertyDesc k{.key = "No"};
  UIntProperty u(k, 5);
  struct Case {
    const char* line;
    uint32_t value;
  } cases[] = {{"No=70000", 0}, {"No=TRUE", 1}, {"No=true", 1}, {"No=12", 12}, {"No=-3", 0}, {"No=abc", 0}};
  // One property serves all the lines, so a result also depends on the line before: 5 becomes 0,
  // then 1, 1, 12, 0 and 0. A number too large is stored as 0, not cut to its low 16 bits (70000
  // would give 4464). ImportText returns true even then, because it reports that the key was
  // taken, not that the value was good.
  for (auto& c : cases) {
    TextFileContext r;
    r.OpenText(c.line);
    r.NextLine();
    ASSERT_TRUE(u.ImportText(r, -1)) << c.line;
    EXPECT_EQ(u.Get(), c.value) << c.line;
  }
  EXPECT_TRUE(u.IsValidText("0"));
  EXPECT_FALSE(u.IsValidText("abc"));
  EXPECT_TRUE(u.IsValidText("65535"));
  EXPECT_FALSE(u.IsValidText("65536"));
  // The descriptor's range narrows the 16-bit one, and both of its ends count as inside.
  const PropertyDesc ranged{.key = "No", .hasRange = true, .minValue = 1, .maxValue = 10};
  UIntProperty r(ranged);
  EXPECT_FALSE(r.IsValidText("0"));
  EXPECT_TRUE(r.IsValidText("10"));
  EXPECT_FALSE(r.IsValidText("11"));
}

// Case changes go through the ANSI page one character at a time: an OEM
// character that page lacks (a box-drawing shade) stays as it is instead of
// becoming a '?', so changing the case again changes nothing.
TEST_F(PropertyTest, CaseChangesKeepCharactersTheAnsiPageLacks) {
  const PropertyDesc k{.key = "GroupName"};
  // The literal is split before the f because a hex escape swallows every hex digit after it, and
  // \xb2f would be a single escape.
  StringProperty name(k, std::string("d\x82\xb2" "f"));  // d, e acute, a shade, f
  name.MakeUpper();
  // Byte 82 becomes 90, its upper-case form in the OEM page, while the shade b2 passes through.
  EXPECT_EQ(name.Get(), std::string("D\x90\xb2" "F"));
  name.MakeUpper();
  EXPECT_EQ(name.Get(), std::string("D\x90\xb2" "F"));
  name.MakeLower();
  EXPECT_EQ(name.Get(), std::string("d\x82\xb2" "f"));
}

TEST_F(PropertyTest, StringLengthLimit) {
  const PropertyDesc k{.key = "Text", .maxLength = 8};
  StringProperty s(k, "keep");
  // The limit is inclusive: eight characters pass and nine fail. A failed check leaves its code
  // and message as the last error, and the stored text stays as it was.
  EXPECT_FALSE(s.IsValidText("123456789"));
  EXPECT_EQ(LastErrorCode(), 1013);
  EXPECT_EQ(ErrorTextCopy(), "String is too long");
  EXPECT_EQ(s.Get(), "keep");
  EXPECT_TRUE(s.IsValidText("12345678"));
}

TEST_F(PropertyTest, MultiLineEscapes) {
  // The backslash itself is doubled, otherwise a text holding a real backslash followed by n would
  // come back as a line feed.
  EXPECT_EQ(MultiLineStringProperty::Escape("a\nb\rc\\d"), "a\\nb\\rc\\\\d");
  // Unescape accepts what Escape would not write: an unknown escape loses its backslash and keeps
  // the letter, and a single backslash at the end disappears.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a\\nb", "a\nb"}, {"\\r", "\r"}, {"\\\\", "\\"}, {"x\\qy", "xqy"}, {"end\\", "end"}};
  for (auto& c : cases) EXPECT_EQ(MultiLineStringProperty::Unescape(c.in), c.out) << c.in;
}

TEST_F(PropertyTest, BooleanTexts) {
  const PropertyDesc k{.key = "On"};
  BoolProperty b(k);
  for (const char* yes : {"on", "1", "True", "TRUE"}) {
    // The value starts as the opposite of the expected one, so a text that FromString ignored
    // would be noticed. Texts it does not know, such as "yes" or an empty one, clear the value.
    b.Set(false);
    b.FromString(yes);
    EXPECT_TRUE(b.Get()) << yes;
  }
  for (const char* no : {"yes", "0", "", "FALSE"}) {
    b.Set(true);
    b.FromString(no);
    EXPECT_FALSE(b.Get()) << no;
  }
  EXPECT_EQ(b.ToString(), "FALSE");
}

TEST_F(PropertyTest, EnumerationsUseKeywordInFileAndDisplayTextElsewhere) {
  EnumProperty e(kSamplePattern, 2);
  TextFileContext w;
  w.OpenMemory();
  e.ExportText(w, -1);
  EXPECT_EQ(w.TakeText(), "Pattern=Dashed\n");
  // Value 2 has its display text at index 1: the table is indexed from 0, the value is not the
  // index.
  EXPECT_EQ(e.ToString(), props::kPatternChoices.GetText(1));
  EXPECT_EQ(e.GetChoiceCount(), 2);

  // Keywords compare with case on import; display texts without.
  TextFileContext r;
  r.OpenText("Pattern=dashed\n");
  r.NextLine();
  // Set to 1 first, so that a refused "dashed" can be told from an accepted one, which would give
  // 2.
  e.SetValue(1);
  EXPECT_FALSE(e.ImportText(r, -1));
  EXPECT_EQ(e.GetValue(), 1);
  e.FromString(crt::ToLowerAscii(props::kPatternChoices.GetText(1)));
  EXPECT_EQ(e.GetValue(), 2);

  // A value outside the table writes its number and reads back (a line
  // left out would reopen as the default), shows nothing, and is valid
  // unless it is 0.
  for (const int32_t value : {7, 0, 65535}) {
    e.SetValue(value);
    TextFileContext w2;
    w2.OpenMemory();
    EXPECT_TRUE(e.ExportText(w2, -1));
    const std::string line = w2.TakeText();
    EXPECT_EQ(line, "Pattern=" + std::to_string(value) + "\n");
    EXPECT_EQ(e.ToString(), "");
    // Starting at 1 makes a skipped import visible, since 1 is not among the values written.
    EnumProperty back(kSamplePattern, 1);
    TextRoundTrip(e, back);
    EXPECT_EQ(back.GetValue(), value) << line;
  }
  e.SetValue(7);
  EXPECT_TRUE(e.Validate());
  e.SetValue(0);
  EXPECT_FALSE(e.Validate());
  // A number never stands for a value a keyword names, nor is text taken
  // as a number, nor a number the binary file's 16 bits cannot hold (it
  // would come back from a binary save as another).
  for (const char* text : {"Pattern=2\n", "Pattern=7x\n", "Pattern=-\n", "Pattern=99999999999\n", "Pattern=-3\n",
                           "Pattern=65536\n"}) {
    TextFileContext r2;
    r2.OpenText(text);
    r2.NextLine();
    EnumProperty other(kSamplePattern, 1);
    EXPECT_FALSE(other.ImportText(r2, -1)) << text;
    EXPECT_EQ(other.GetValue(), 1) << text;
  }

  // 16 bits in the archive.
  EnumProperty big(kSamplePattern, 70000), back(kSamplePattern);
  ArchiveRoundTrip(big, back);
  // Only the low 16 bits are stored: 70000 - 65536 = 4464.
  EXPECT_EQ(back.GetValue(), 4464);
}

TEST_F(PropertyTest, DoublesKeepTheRuntimeForms) {
  const PropertyDesc k{.key = "Gain"};
  DoubleProperty d(k, 1234567.0);
  // The text keeps six significant digits, so it is lossy: reading it back would give 1234570.
  EXPECT_EQ(d.ToString(), "1.23457E+06");
  d.FromString("x");  // not a number: unchanged
  EXPECT_EQ(d.Get(), 1234567.0);
  // Leading blanks are skipped and reading stops at the first character that cannot continue the
  // number.
  d.FromString("  -0.5abc");
  EXPECT_EQ(d.Get(), -0.5);
  EXPECT_FALSE(d.IsValidText("abc"));
  EXPECT_TRUE(d.IsValidText("1e300"));
  // The check refuses 1e301 although a double could hold it.
  EXPECT_FALSE(d.IsValidText("1e301"));
}

TEST_F(PropertyTest, FontTexts) {
  FontProperty f;
  EXPECT_EQ(f.ToString(), "Standard,8x8");
  // Name and size are the first two comma parts; a third is dropped.
  f.FromString("Large,16x32,extra");
  EXPECT_EQ(f.GetFontName(), "Large");
  EXPECT_EQ(f.GetSizeText(), "16x32");
  EXPECT_EQ(f.GetWidth(), 16u);
  EXPECT_EQ(f.GetHeight(), 32u);
  EXPECT_EQ(f.GetWidthClass(), 2u);
  EXPECT_EQ(f.GetHeightClass(), 2u);
  EXPECT_EQ(FontProperty::GetSizeName(4), "12x16");
  EXPECT_EQ(FontProperty::GetSizeName(8), "");
  // Two fonts are equal as their text forms are.
  const PropertyDesc& key = props::kFont;
  EXPECT_TRUE(FontProperty(key, "Bold", "8x8").Equals(FontProperty(key, "Bold", "8x8")));
  EXPECT_FALSE(FontProperty(key, "Bold", "8x8").Equals(FontProperty(key, "Bold", "8x16")));
  EXPECT_FALSE(FontProperty(key, "Bold", "8x8").Equals(FontProperty(key, "bold", "8x8")));
  // Both sides join to "a,b,8x8", so they are equal although name and size are divided
  // differently.
  EXPECT_TRUE(FontProperty(key, "a,b", "8x8").Equals(FontProperty(key, "a", "b,8x8")));
  EXPECT_TRUE(FontProperty(key, "Bold", "8x8").Equals(StringProperty(key, "Bold,8x8")));
  std::string longName(150, 'n');
  f.FromString(longName + ",8x8");
  // A name of 150 characters is cut to 99.
  EXPECT_EQ(f.GetFontName().size(), 99u);

  // A font assigned another takes what reading the other's text would
  // give, whether its parts come back whole or are cut.
  const PropertyDesc font{.key = "Font"};
  const struct {
    const char* name;
    // A std::string with an explicit length, since one size holds a zero byte: 8, x, zero, 1 and 6
    // make 5. That literal is split because \016 would be one octal escape.
    std::string size;
  } kAssigned[] = {{"Standard", "16x16"},  {"Bold", "6x8"},          {"A,B", "8x16"},
                   {"Bold", "8x8,12x16"}, {"Bold", std::string(120, '1') + "x8"},
                   {"Bold", std::string("8x\0" "16", 5)}, {"", ""}};
  for (const auto& c : kAssigned) {
    FontProperty other(font, c.name);
    other.SetSizeText(c.size);
    FontProperty assigned(font), read(font);
    assigned.Assign(other);
    read.FromString(other.ToString());
    // The parts are compared one by one because Equals looks at the joined text and would miss a
    // comma that moved from name to size.
    EXPECT_EQ(assigned.GetFontName(), read.GetFontName()) << c.name << "," << c.size;
    EXPECT_EQ(assigned.GetSizeText(), read.GetSizeText()) << c.name << "," << c.size;
    EXPECT_EQ(assigned.GetWidth(), read.GetWidth()) << c.name << "," << c.size;
    EXPECT_EQ(assigned.GetHeight(), read.GetHeight()) << c.name << "," << c.size;
    EXPECT_TRUE(assigned.Equals(read)) << c.name << "," << c.size;
  }
  StringProperty text(font, "Large,32x32");
  f.Assign(text);
  EXPECT_EQ(f.GetFontName(), "Large");
  EXPECT_EQ(f.GetWidth(), 32u);
  // AsFont lets a caller holding a plain Property tell a font from other kinds, which answer null.
  EXPECT_EQ(f.AsFont(), &f);
  EXPECT_EQ(text.AsFont(), nullptr);

  const PropertyDesc k{.key = "TextLOGFONT"};
  FontTextProperty t(k);
  // A property without a text yields a complete default font rather than empty fields.
  FontTextProperty::LogFont lf = t.GetLogFont();
  EXPECT_EQ(lf.pointSize, 8);
  EXPECT_EQ(lf.height, -11);
  EXPECT_EQ(lf.outPrecision, 4);
  EXPECT_EQ(lf.faceName, "Arial");
  lf.weight = 700;
  lf.faceName = "Courier New";
  t.SetLogFont(lf);
  // Fields are found by position: the point size comes first, the weight sixth, the output
  // precision eleventh and the face name last.
  EXPECT_EQ(t.Get(), "8,-11,0,0,0,700,0,0,0,0,4,0,0,0,Courier New");
  EXPECT_EQ(t.GetLogFont().weight, 700);

  ColorTextProperty c(k);
  c.SetRGB(10, 20, 30);
  int r, g, b;
  c.GetRGB(r, g, b);
  EXPECT_EQ(r + g + b, 60);
  EXPECT_EQ(c.Get(), "10,20,30");
}

TEST_F(PropertyTest, KeywordPropertiesAskTheirRulesObject) {
  Sample s;
  // The sample's properties ask this object anew at each call, so a change to it shows in the very
  // next answer.
  FakeCodec& rules = terminal.CodecFor(6);
  EXPECT_TRUE(s.m_Name.IsActive());
  rules.inactive["Name"] = true;
  EXPECT_FALSE(s.m_Name.IsActive());
  rules.inactive.clear();
  // A check returns 0 to accept or an error code to refuse, and that code becomes the last error.
  // It is handed a property already holding the candidate text, so "abc" passes with 3 characters
  // and "abcd" fails with 4.
  rules.checks["Name"] = [](const Property& p) { return p.ToString().size() > 3 ? 1013 : 0; };
  EXPECT_TRUE(s.m_Name.IsValidText("abc"));
  EXPECT_FALSE(s.m_Name.IsValidText("abcd"));
  EXPECT_EQ(ErrorTextCopy(), "String is too long");
  // Without a rules object the property is out of use and its value check
  // takes the class's answer.
  terminal.codecs.erase(6);
  EXPECT_FALSE(s.m_Name.IsActive());
  EXPECT_FALSE(s.m_Name.IsValidText("x"));
  // Without a terminal there is nowhere to look for rules, and the property answers inactive
  // instead of failing.
  context.SetTerminal(nullptr);
  EXPECT_FALSE(s.m_Name.IsActive());
}

TEST_F(PropertyTest, OldKeyIsAcceptedOnImport) {
  Sample s;
  TextFileContext r;
  r.OpenText("Number=42\n");
  r.NextLine();
  EXPECT_TRUE(s.m_No.ImportText(r, -1));
  EXPECT_EQ(s.m_No.Get(), 42u);
}

// The import's key filter: a line a property takes (its key, an index, the
// name line of an address, the older key) always passes the property's
// marks; most other lines are turned away.
TEST_F(PropertyTest, ImportKeyFilterLetsThroughEveryLineItsPropertiesTake) {
  // Stem drops a trailing index and then a trailing _Name, so IO_Name_3 becomes IO_Name and then
  // IO. Digits inside a key stay, as in Card2Type, and nothing is dropped where the stem would be
  // left empty, as in _1.
  struct Stem {
    const char* key;
    const char* stem;
  };
  for (const Stem& c : {Stem{"IO", "IO"}, Stem{"IO_Name", "IO"}, Stem{"IO_Name_3", "IO"}, Stem{"IO_3", "IO"},
                        Stem{"Card2Type", "Card2Type"}, Stem{"Lower_12", "Lower"}, Stem{"_Name", "_Name"},
                        Stem{"_1", "_1"}, Stem{"x", "x"}, Stem{"", ""}})
    EXPECT_EQ(ImportKeyFilter::Stem(c.key), c.stem) << c.key;

  static const PropertyDesc kAddress{.key = "IO"};
  static const PropertyDesc kRenamed{.key = "Text", .oldKey = "Caption"};
  IOProperty address(kAddress);
  StringProperty text(kRenamed);
  ImportKeyFilter filter;
  address.MarkImportKeys(filter);
  text.MarkImportKeys(filter);
  for (const char* taken : {"IO", "IO_Name", "IO_2", "IO_Name_2", "Text", "Text_4", "Caption"})
    EXPECT_TRUE(filter.MayTake(taken)) << taken;
  // The filter may let a foreign line through, which costs only a vain import attempt, but must
  // not refuse a line that is taken. Hence a minimum of six refusals out of eight rather than an
  // exact list.
  int refused = 0;
  for (const char* other : {"Font", "xSize", "BgColor", "TextColor", "IOName", "Frame", "Doc", "ModTime"})
    refused += filter.MayTake(other) ? 0 : 1;
  EXPECT_GE(refused, 6);
  filter.Clear();
  EXPECT_FALSE(filter.MayTake("IO"));
  // After MarkAll the filter refuses nothing, the opposite of Clear.
  filter.MarkAll();
  EXPECT_TRUE(filter.MayTake("Font"));
}

}  // namespace
}  // namespace coretest

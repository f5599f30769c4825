/*
 * Writes short declaration texts to temporary files and checks which names, addresses and comments
 * CTextNameSource takes from them. The path and protocol go to its constructor; after that the
 * tests ask for single entries or step through them in name or I/O order, where 1 means found and
 * 0 not found. Each order keeps a cursor inside the source, so the sequence of calls matters in
 * the tests that step or search. Many texts are laid out on purpose, since line breaks decide
 * where a comment belongs.
 */
#include "modules/ionaming/TextNameSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/TempFolder.h"

namespace {

using ionaming::CTextNameSource;
using ionaming::Order;
using ionaming::Step;

class TextNameSourceTest : public ::testing::Test {
 protected:
  std::unique_ptr<CTextNameSource> Read(const std::string& text, const std::string& protocol = "Paldor H") {
    // The counter gives each text a file of its own, so a test can hold several sources at once.
    std::string path = tmp / ("decl" + std::to_string(++files) + ".exp");
    std::ofstream(path, std::ios::binary) << text;
    return std::make_unique<CTextNameSource>(path, protocol);
  }
  // The text inside a configuration's global block.
  std::unique_ptr<CTextNameSource> Globals(const std::string& declarations, const std::string& protocol = "Paldor H") {
    // The declarations must end with a line break of their own, as END_VAR follows directly.
    return Read("CONFIGURATION Plant\n RESOURCE Cpu ON PLC\n  VAR_GLOBAL\n" + declarations +
                    "  END_VAR\n END_RESOURCE\nEND_CONFIGURATION\n",
                protocol);
  }
  static std::string IOOf(CTextNameSource& s, const std::string& name) {
    std::string io;
    return s.NameToIO(name, io) == 1 ? io : "(none)";
  }
  static std::string CommentOf(CTextNameSource& s, const std::string& io) {
    std::string comment;
    return s.IOToComment(io, comment) == 1 ? comment : "(none)";
  }
  // Every entry in name order as "name=address".
  static std::vector<std::string> ByName(CTextNameSource& s) {
    std::vector<std::string> all;
    std::string io, name;
    // Starts at the first entry and moves the name cursor past the last one, so a test that relies
    // on that cursor has to place it again afterwards.
    for (int ok = s.Find(Order::Name, Step::First, io, name); ok == 1; ok = s.Find(Order::Name, Step::Next, io, name))
      all.push_back(name + "=" + io);
    return all;
  }

  TempFolder tmp;
  int files = 0;
};

TEST_F(TextNameSourceTest, ReadsLocatedGlobalsAndConvertsTheirAddresses) {
  // An address with no conversion is kept as written (Y7, %QW5), while a declaration without an
  // address gives no entry. An address may stand on the line after its AT. The quoted name loses
  // its @ and quotes but keeps its blank.
  auto s = Globals(
      "    Start AT %IX0.3 : BOOL;\n"
      "    Speed AT %MW0.20 : INT := 5;\n"
      "    Plain : BOOL;\n"
      "    Raw AT Y7 : BOOL;\n"
      "    Odd AT %QW5 : WORD;\n"
      "    Gone AT %MX12 : BOOL;\n"
      "    @'Motor 1' AT %QX1 : BOOL;\n"
      "    Split AT\n"
      "      %IX2 : BOOL;\n");
  ASSERT_EQ(s->Valid(), 1);
  EXPECT_EQ(ByName(*s), (std::vector<std::string>{"Motor 1=Y1", "Odd=%QW5", "Raw=Y7", "Speed=D20", "Split=X2",
                                                    "Start=X0"}));
  std::string name;
  ASSERT_EQ(s->IOToName("D20", name), 1);
  EXPECT_EQ(name, "Speed");
  // The empty string must not match, although some declarations in the text have no address to
  // offer.
  EXPECT_EQ(s->IOToName("", name), 0);
  EXPECT_EQ(IOOf(*s, ""), "(none)");
  EXPECT_EQ(IOOf(*s, "Plain"), "(none)");
  EXPECT_EQ(IOOf(*s, "Gone"), "(none)");  // an address the conversion empties gives no entry
}

TEST_F(TextNameSourceTest, TheProtocolChoosesTheAddressFlavourAndTheOrder) {
  // In MEWTOCOL these become Ld7, L2000 (word 200, bit 0) and X200 (word 20, bit 0). Their I/O
  // order is the reverse of the order in the text, so reading order cannot pass for sorting.
  const std::string declarations =
      "    A AT %MW8.7 : INT;\n"
      "    B AT %MX7.200 : BOOL;\n"
      "    C AT %IX20 : BOOL;\n";
  auto mew = Globals(declarations, "MEWTOCOL-COM");
  std::string io, name;
  std::vector<std::string> order;
  for (int ok = mew->Find(Order::IO, Step::First, io, name); ok == 1; ok = mew->Find(Order::IO, Step::Next, io, name))
    order.push_back(io);
  EXPECT_EQ(order, (std::vector<std::string>{"X200", "L2000", "Ld7"}));
  auto kz = Globals(declarations, "Paldor KZ CPU");
  EXPECT_EQ(IOOf(*kz, "C"), "X24");
  // The Paldor flavour does not know %MW8, so the address stays in IEC form and the entry is still
  // found.
  EXPECT_EQ(IOOf(*kz, "A"), "%MW8.7");
}

TEST_F(TextNameSourceTest, OnlyGlobalsOfAResourceInAConfigurationCount) {
  const char* invalid[] = {
      "VAR_GLOBAL A AT %IX1 : BOOL; END_VAR\n",                                  // no configuration
      "RESOURCE R ON P\nCONFIGURATION C\nVAR_GLOBAL A AT %IX1 : BOOL; END_VAR\n",  // resource only before it
      "CONFIGURATION C RESOURCE R ON P var_global A AT %IX1 : BOOL; END_VAR\n",  // keywords in upper case only
      "CONFIGURATION C RESOURCE R ON P VAR_GLOBAL A : BOOL; END_VAR\n",          // nothing located
      "",
  };
  for (const char* text : invalid) EXPECT_EQ(Read(text)->Valid(), 0) << text;
  EXPECT_EQ(Read(tmp / "missing.exp")->Valid(), 0);

  // Early stands before the configuration and X in a plain VAR block, so neither gives an entry.
  // RETAIN and CONSTANT are skipped in either order and not taken for names.
  auto s = Read(
      "VAR_GLOBAL Early AT %IX9 : BOOL; END_VAR\n"
      "CONFIGURATION C RESOURCE R ON P\n"
      "VAR_GLOBAL RETAIN A AT %IX1 : BOOL; END_VAR\n"
      "VAR_GLOBAL CONSTANT RETAIN B AT %IX2 : BOOL; END_VAR\n"
      "VAR_GLOBAL RETAIN CONSTANT C AT %IX3 : BOOL; END_VAR\n"
      "VAR X AT %IX4 : BOOL; END_VAR\n"
      "VAR_GLOBAL D AT %IX5 : BOOL;\n");  // a missing END_VAR runs to the end
  EXPECT_EQ(ByName(*s), (std::vector<std::string>{"A=X1", "B=X2", "C=X3", "D=X5"}));
}

TEST_F(TextNameSourceTest, CommentsGoToTheirDeclaration) {
  // A comment belongs to the declaration on its own line or on the line just before. The first one
  // wins: E keeps " first " despite two later candidates. Comments do not nest, so the first
  // closing mark ends G's and the inner opening mark is part of its text.
  auto s = Globals(
      "    A AT %IX1 : BOOL; (* ends A's line *)\n"
      "    B AT %IX2 : BOOL;\n"
      "    (* on a line of its own: B's *)\n"
      "    C AT %IX3 : BOOL;\n"
      "    (* a comment over\n"
      "       two lines *) D AT %IX4 : BOOL;\n"
      "    E AT %IX5 : BOOL; (* first *) (* second *)\n"
      "    (* too late for E *)\n"
      "    F AT %IX6 : BOOL; (*  spaced  *)\n"
      "    G AT %IX7 : BOOL;\n"
      "    (* a (* nested *)\n");
  ASSERT_EQ(s->Valid(), 1);
  EXPECT_EQ(CommentOf(*s, "X1"), " ends A's line ");
  EXPECT_EQ(CommentOf(*s, "X2"), " on a line of its own: B's ");
  EXPECT_EQ(CommentOf(*s, "X3"), "(none)");  // the comment over two lines is attached to nothing
  EXPECT_EQ(IOOf(*s, "D"), "X4");           // the tokens after its end are read
  EXPECT_EQ(CommentOf(*s, "X4"), "(none)");
  EXPECT_EQ(CommentOf(*s, "X5"), " first ");
  EXPECT_EQ(CommentOf(*s, "X6"), "  spaced  ");
  EXPECT_EQ(CommentOf(*s, "X7"), " a (* nested ");
}

TEST_F(TextNameSourceTest, LongLinesAreReadInPiecesThatCountAsLines) {
  const size_t piece = CTextNameSource::kLinePiece;
  // The line must not be longer than a piece, or the unsigned subtraction would wrap around.
  auto padded = [&](std::string line, char pad) { return line + std::string(piece - line.size(), pad); };
  // A piece that fills up and a line break both end a line, but a break right after a full piece
  // does not count twice. That keeps B's comment on the next line and within reach. C's line is
  // filled with x so that D begins the next piece; if the pieces were joined, D would be the tail
  // of a long word of x and could not be found.
  auto s = Globals(
      "    A AT %IX1 : BOOL;\n" + std::string(2 * piece, ' ') + "\n" +  // two pieces: two lines
      "    (* not A's: three lines further *)\n" +
      padded("    B AT %IX2 : BOOL;", ' ') + "\n" +  // exactly one piece: one line
      "    (* B's *)\n" +
      padded("    C AT %IX3 : BOOL;", 'x') + "D AT %IX4 : BOOL;\n");
  EXPECT_EQ(CommentOf(*s, "X1"), "(none)");
  EXPECT_EQ(CommentOf(*s, "X2"), " B's ");
  // The end of a piece ends a token: D is a word of its own.
  EXPECT_EQ(IOOf(*s, "D"), "X4");
}

TEST_F(TextNameSourceTest, QuotedNamesAndLineEnds) {
  // The empty quoted name yields no entry, and the comment left open at the end swallows the
  // declaration after it, so Never is missing from the result. Line ends are CR LF here and must
  // not get into names or comments.
  auto s = Read(
      "CONFIGURATION C\r\nRESOURCE R ON P\r\nVAR_GLOBAL\r\n"
      "@'Motor 1' AT %IX1 : BOOL;@'Motor 2' AT %IX2 : BOOL;\r\n"
      "@'' @'Tab\there' AT %IX3:BOOL;\r\n"
      "Last AT %IX4 : BOOL; (* crlf *)\r\n"
      "(* open at the end\r\n"
      "Never AT %IX5 : BOOL;\r\n");
  // A quoted name ends at a tab; what follows is a word of its own.
  EXPECT_EQ(ByName(*s), (std::vector<std::string>{"here'=X3", "Last=X4", "Motor 1=X1", "Motor 2=X2"}));
  EXPECT_EQ(CommentOf(*s, "X4"), " crlf ");
}

TEST_F(TextNameSourceTest, SearchesAndCursorsOfBothOrders) {
  auto s = Globals(
      "    Start AT %IX1 : BOOL;\n"
      "    Stop AT %IX10 : BOOL;\n"
      "    Lamp AT %QX2 : BOOL;\n"
      "    Step AT %MX2.5 : BOOL;\n");
  std::string io, name;
  // The addresses are X1, XA, Y2 and S5. X2 is absent, and XA follows it because A counts as 10.
  ASSERT_EQ(s->FindGE(Order::IO, "X2", io, name), 1);
  EXPECT_EQ(io + " " + name, "XA Stop");  // %IX10 in hexadecimal
  EXPECT_EQ(s->FindGE(Order::IO, "Y9", io, name), 0);
  ASSERT_EQ(s->Find(Order::IO, Step::First, io, name), 1);
  EXPECT_EQ(io, "S5");  // a step relay has no kind and comes first
  // Names are compared without regard to case, and an exact match counts as greater or equal.
  ASSERT_EQ(s->FindGE(Order::Name, "STEP", io, name), 1);
  EXPECT_EQ(name, "Step");
  ASSERT_EQ(s->Find(Order::Name, Step::Curr, io, name), 1);
  EXPECT_EQ(name, "Step");
  ASSERT_EQ(s->Find(Order::IO, Step::Curr, io, name), 1);
  EXPECT_EQ(io, "S5");  // the I/O cursor is its own
  ASSERT_EQ(s->Find(Order::Name, Step::Last, io, name), 1);
  EXPECT_EQ(name, "Stop");
  // Marker text, to show that a failed step does not touch the caller's strings.
  io = name = "kept";
  EXPECT_EQ(s->Find(Order::Name, Step::Next, io, name), 0);
  // Next has moved the cursor off the end, and Prev does not bring it back to the last entry; the
  // step to First does place it again.
  EXPECT_EQ(s->Find(Order::Name, Step::Prev, io, name), 0);
  EXPECT_EQ(io + name, "keptkept");  // nothing found, nothing written
  ASSERT_EQ(s->Find(Order::Name, Step::First, io, name), 1);
  EXPECT_EQ(name, "Lamp");
}

}  // namespace

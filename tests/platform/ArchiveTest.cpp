/*
 * Pins down the byte format that Archive writes and reads, mostly by comparing output with
 * hand-written bytes and then reading it back. Node supplies nested objects and cross links, while
 * Other gives a second, empty class. Writer and reader number classes and objects from one shared
 * sequence starting at 1, so expected bytes depend on the order of the writes. Later cases feed
 * damaged bytes and check that an exception comes out, and the last one goes through a real file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A small serialisable class: a value and a pointer to another object.
// Readers that drop the children of value 0 they read (as a reader drops
// what it cannot keep).
bool g_dropZeroChildren = false;

// Children are owned and link is a plain pointer, so a child can point back at its parent without
// forming an ownership cycle. Both go through the same object records, which lets a link refer to
// an object already written as a child.
class Node : public ArchiveObject {
  JV_DECLARE_SERIAL(Node)
 public:
  uint16_t value = 0;
  Node* link = nullptr;  // not owned
  std::vector<std::unique_ptr<Node>> children;
  void Serialize(Archive& ar) override {
    // Both branches must handle value, link, count and children in the same order, because the
    // fields carry no tags in the data.
    if (ar.IsStoring()) {
      ar.WriteU16(value);
      ar.WriteObject(link);
      ar.WriteCount(static_cast<uint32_t>(children.size()));
      for (auto& c : children) ar.WriteObject(c.get());
    } else {
      value = ar.ReadU16();
      link = ar.ReadObjectAs<Node>();
      uint32_t n = ar.ReadCount();
      // Grows by one child per record actually read instead of reserving n, so a damaged count
      // runs out of data before it can force a huge allocation.
      for (uint32_t i = 0; i < n; ++i) children.emplace_back(ar.ReadObjectAs<Node>());
      // Runs once this node's children are all read but before the parent goes on to its next
      // child. The null check matters because a zero word in the data gives a null child.
      if (g_dropZeroChildren) std::erase_if(children, [](const auto& c) { return c && c->value == 0; });
    }
  }
};
JV_IMPLEMENT_SERIAL(Node)

class Other : public ArchiveObject {
  JV_DECLARE_SERIAL(Other)
 public:
  void Serialize(Archive&) override {}
};
JV_IMPLEMENT_SERIAL(Other)

class ArchiveTest : public ::testing::Test {
 protected:
  // The reader finds a class by the name stored in the data, so both must be registered before a
  // test reads objects. It runs before each test and so passes the same pointers repeatedly.
  void SetUp() override {
    ClassRegistry::Register(&Node::classInfo);
    ClassRegistry::Register(&Other::classInfo);
  }
};

// Builds the bytes that introduce a class on first use: the marker FFFF, schema 0, a 16-bit name
// length and the name without a terminator. "Node" gives FF FF 00 00 04 00 and then its four
// letters.
Bytes NewClassHeader(const char* name) {
  Bytes b = {0xFF, 0xFF, 0x00, 0x00};
  uint16_t len = static_cast<uint16_t>(std::string(name).size());
  b.push_back(static_cast<uint8_t>(len));
  b.push_back(static_cast<uint8_t>(len >> 8));
  for (const char* p = name; *p; ++p) b.push_back(static_cast<uint8_t>(*p));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(ArchiveTest, NullPointerIsZeroWord) {
  Archive ar;
  ar.WriteObject(nullptr);
  EXPECT_EQ(ar.GetData(), (Bytes{0x00, 0x00}));
  Archive in(ar.GetData());
  EXPECT_EQ(in.ReadObject(), nullptr);
}

TEST_F(ArchiveTest, NewClassThenSecondObjectOfSameClassThenBackReference) {
  // root (class 1, object 2) holds two children: a (object 3, by class
  // number 1) whose link points back at root, and b (object 4) linking to a.
  Node root;
  root.value = 0x1234;
  root.children.push_back(std::make_unique<Node>());
  root.children.push_back(std::make_unique<Node>());
  Node* a = root.children[0].get();
  Node* b = root.children[1].get();
  a->value = 1;
  // Root is still being written when this link is reached, so an object must get its number before
  // its contents are processed, on reading as well. Otherwise the link would start a second copy
  // of root, without end.
  a->link = &root;
  b->value = 2;
  b->link = a;

  Archive ar;
  ar.WriteObject(&root);
  Bytes expected = Cat({
      NewClassHeader("Node"),
      {0x34, 0x12},  // root.value
      {0x00, 0x00},  // root.link null
      {0x02, 0x00},  // two children
      {0x01, 0x80},  // a: known class number 1
      {0x01, 0x00},  // a.value
      {0x02, 0x00},  // a.link: back-reference to object 2 (root)
      {0x00, 0x00},  // no children
      {0x01, 0x80},  // b: known class 1
      {0x02, 0x00},  // b.value
      {0x03, 0x00},  // b.link: back-reference to object 3 (a)
      {0x00, 0x00},
  });
  EXPECT_EQ(ar.GetData(), expected);

  Archive in(ar.GetData(), "test.jvb");
  bool created = false;
  std::unique_ptr<Node> back(in.ReadObjectAs<Node>(&created));
  ASSERT_TRUE(back);
  EXPECT_TRUE(created);
  EXPECT_EQ(back->value, 0x1234);
  ASSERT_EQ(back->children.size(), 2u);
  EXPECT_EQ(back->children[0]->link, back.get());
  EXPECT_EQ(back->children[1]->link, back->children[0].get());
  // Nothing may be left over: the reader has to consume exactly what the writer produced.
  EXPECT_EQ(in.GetPosition(), in.GetLength());
}

// An object its reading deleted again takes its number with it: a later
// reference to it is a damaged file, never a pointer to what is gone.
TEST_F(ArchiveTest, AReferenceToAnObjectItsReadingDeletedIsAFileError) {
  Node root;
  root.children.push_back(std::make_unique<Node>());
  root.children.push_back(std::make_unique<Node>());
  Node* keeper = root.children[0].get();
  keeper->value = 5;
  keeper->children.push_back(std::make_unique<Node>());  // value 0: dropped when read
  root.children[1]->value = 7;
  // Numbers run class 1, root 2, keeper 3, its child 4, second child 5, so this link is stored as
  // reference 4. With dropping on, object 4 is gone when keeper finishes, before the link is read.
  root.children[1]->link = keeper->children[0].get();
  Archive ar;
  ar.WriteObject(&root);
  g_dropZeroChildren = true;
  Archive in(ar.GetData(), "test.jvb");
  EXPECT_THROW(std::unique_ptr<Node>(in.ReadObjectAs<Node>()), ArchiveException);
  g_dropZeroChildren = false;
  // The same bytes load when nothing is dropped, which shows that the deletion caused the
  // exception and not the data.
  Archive again(ar.GetData(), "test.jvb");
  std::unique_ptr<Node> back(again.ReadObjectAs<Node>());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->children[1]->link, back->children[0]->children[0].get());
}

TEST_F(ArchiveTest, SecondClassGetsNextNumberAfterObjects) {
  Node n;
  Other o;
  Archive ar;
  ar.WriteObject(&n);  // class 1, object 2
  ar.WriteObject(&o);  // class 3, object 4
  ar.WriteObject(&o);  // reference 4
  // The six zeros are Node's value, null link and child count. Other stores no data, so the
  // reference to object 4 follows its header directly.
  Bytes expected = Cat({NewClassHeader("Node"), {0, 0, 0, 0, 0, 0}, NewClassHeader("Other"), {0x04, 0x00}});
  EXPECT_EQ(ar.GetData(), expected);
}

TEST_F(ArchiveTest, ArchivesOpenAtTheSameTimeKeepTheirOwnNumbers) {
  Node a;
  Archive outer;
  outer.WriteObject(&a);
  {
    Archive inner;  // for example a copy to the clipboard in the middle of a save
    inner.WriteObject(&a);
    inner.WriteObject(&a);
    EXPECT_EQ(Bytes(inner.GetData().end() - 2, inner.GetData().end()), (Bytes{0x02, 0x00}));
  }
  outer.WriteObject(&a);
  EXPECT_EQ(Bytes(outer.GetData().end() - 2, outer.GetData().end()), (Bytes{0x02, 0x00}));
  Archive later;  // an archive made afterwards starts its own numbering
  later.WriteObject(&a);
  // The outer archive holds one full record and a two-byte reference, 18 bytes; the later one
  // holds only the full record, 16 bytes.
  EXPECT_EQ(later.GetData().size(), outer.GetData().size() - 2);
}

struct StringCase {
  size_t length;
  Bytes prefix;
};

class ArchiveStringTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(ArchiveStringTest, LengthPrefixAndRoundTrip) {
  const StringCase& c = GetParam();
  std::string s(c.length, 'x');
  Archive ar;
  ar.WriteString(s);
  const Bytes& d = ar.GetData();
  ASSERT_EQ(d.size(), c.prefix.size() + c.length);
  EXPECT_EQ(Bytes(d.begin(), d.begin() + static_cast<long>(c.prefix.size())), c.prefix);
  Archive in(d);
  EXPECT_EQ(in.ReadString(), s);
}

// The lengths sit on both sides of each change of form. Up to 254 takes one byte; FF then
// announces 16 bits, and a further FFFF announces 32 bits. 65534 already needs the long form,
// though FFFE would fit in 16 bits: 70000 is 0x11170, stored as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringTest,
                         ::testing::Values(StringCase{0, {0x00}}, StringCase{254, {0xFE}},
                                           StringCase{255, {0xFF, 0xFF, 0x00}},
                                           StringCase{65533, {0xFF, 0xFD, 0xFF}},
                                           StringCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                                           StringCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

// Unlike string lengths, counts start at 16 bits and still store FFFE directly. 0x10000 becomes
// FFFF followed by the 32-bit value.
TEST_F(ArchiveTest, CountsUseEscapeAboveFFFE) {
  Archive ar;
  ar.WriteCount(3);
  ar.WriteCount(0xFFFE);
  ar.WriteCount(0x10000);
  EXPECT_EQ(ar.GetData(), (Bytes{0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
}

TEST_F(ArchiveTest, PrimitivesAreLittleEndian) {
  Archive ar;
  ar.WriteU32(0x01020304);
  ar.WriteI16(-2);
  ar.WriteDouble(1.0);
  // -2 is FFFE in two's complement, and 1.0 is the IEEE double 3FF0000000000000, stored lowest
  // byte first.
  EXPECT_EQ(ar.GetData(), (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  Archive in(ar.GetData());
  EXPECT_EQ(in.ReadU32(), 0x01020304u);
  EXPECT_EQ(in.ReadI16(), -2);
  EXPECT_EQ(in.ReadDouble(), 1.0);
}

// Damaged files are file errors, never crashes.
struct BadCase {
  const char* what;
  Bytes bytes;
  ArchiveException::Cause cause;
};

// Takes the parameter through WithParamInterface because ArchiveTest already brings in the gtest
// base class, and its SetUp is needed here: "Node" must be known for the later faults to be
// reached.
class ArchiveBadFileTest : public ArchiveTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ArchiveBadFileTest, Refused) {
  Archive in(GetParam().bytes, "broken.jvb");
  try {
    std::unique_ptr<ArchiveObject> obj(in.ReadObject());
    FAIL() << "no exception for " << GetParam().what;
  } catch (const ArchiveException& e) {
    EXPECT_EQ(e.GetArchiveCause(), GetParam().cause) << GetParam().what;
    EXPECT_EQ(e.GetFileName(), "broken.jvb");
  }
}

// Each input is valid up to a single fault, so the expected cause is the first one met. In "object
// reference used as class", root links to itself as object 2, then its child's tag 0x8002 asks for
// class number 2, which belongs to that object.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveBadFileTest,
    ::testing::Values(
        BadCase{"unknown class", Cat({NewClassHeader("NoSuchClass")}), ArchiveException::Cause::BadClass},
        BadCase{"schema 1", Bytes{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e'},
                ArchiveException::Cause::BadSchema},
        BadCase{"class name past end", Bytes{0xFF, 0xFF, 0x00, 0x00, 0x40, 0x00, 'N'},
                ArchiveException::Cause::EndOfFile},
        BadCase{"reference to unknown object", Bytes{0x05, 0x00}, ArchiveException::Cause::BadIndex},
        BadCase{"reference to unknown class", Bytes{0x09, 0x80}, ArchiveException::Cause::BadIndex},
        BadCase{"truncated object data", Cat({NewClassHeader("Node"), {0x01}}),
                ArchiveException::Cause::EndOfFile},
        BadCase{"object reference used as class", Cat({NewClassHeader("Node"), {0, 0, 0x02, 0x00, 0x01, 0x00, 0x02, 0x80}}),
                ArchiveException::Cause::BadIndex},
        BadCase{"child of wrong class", Cat({NewClassHeader("Node"), {0, 0, 0, 0, 0x01, 0x00}, NewClassHeader("Other")}),
                ArchiveException::Cause::BadClass}));

TEST_F(ArchiveTest, StringLengthPastEndIsRefused) {
  // Both escapes lead to a 32-bit length of 0x10000000, about 268 million, with a single byte
  // behind it.
  Archive in(Bytes{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 'a'});
  EXPECT_THROW(in.ReadString(), ArchiveException);
}

TEST_F(ArchiveTest, DeepNestingIsRefused) {
  // Each Node links to a new Node: an endless chain of nested records.
  Bytes b = NewClassHeader("Node");
  b.insert(b.end(), {0, 0});
  // Each round adds a link tagged as a new object of class 1 and its value 0. The link is read
  // before the child count, so the reader goes one level deeper per round and never returns to a
  // count.
  for (int i = 0; i < Archive::kMaxObjectDepth + 5; ++i) b.insert(b.end(), {0x01, 0x80, 0, 0});
  Archive in(b);
  EXPECT_THROW(std::unique_ptr<ArchiveObject>(in.ReadObject()), ArchiveException);
}

TEST_F(ArchiveTest, SaveReplacesFileOnlyAfterCompleteWrite) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::string dir = tmp ? tmp : "/tmp";
  std::string cmd = "mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string path = dir + "/archive_save_test.jvb";
  {
    // The inner scope closes the stream, so the old contents are on disk before the save replaces
    // them.
    std::ofstream f(path, std::ios::binary);
    f << "old";
  }
  Archive ar;
  ar.WriteString("new contents");
  ar.SaveToFile(path);
  Bytes back = Archive::ReadFile(path);
  Archive in(back);
  EXPECT_EQ(in.ReadString(), "new contents");
  std::remove(path.c_str());
  EXPECT_THROW(Archive::ReadFile(path), FileException);
  EXPECT_THROW(ar.SaveToFile("/nonexistent-dir/x.jvb"), FileException);
}

}  // namespace

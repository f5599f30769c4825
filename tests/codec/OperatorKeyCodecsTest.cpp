// The operator control, touch key, key box and system monitor codecs:
// entries as the terminals take them, read back, checks, sizes and geometry.

#include <gtest/gtest.h>

#include "codec/framework/CodecBases.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/Symbols.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "render/PixelBackEnd.h"
#include "render/RendererB.h"
#include "render/TerminalCanvas.h"
#include "tests/codec/ControlCodecFixture.h"

namespace {

using codectest::ControlCodecFixture;
using Fields = std::vector<std::string>;

// Builds graphic objects under a chosen terminal model, has that model's codecs turn them into
// entry fields, sizes and check codes, and reads the fields into new objects for comparison.
// Use(id) comes before an object is made, because a new object takes its defaults from the model
// current at that moment. Entry, Size and Validate go to the current model as well, so an object
// kept across a later Use is judged by the new model's rules. The drawing test works on the global
// raster target and line width, and the block test on the fixture's shared frame_.
class OperatorKeyCodecs : public ControlCodecFixture {};

// ---- Operator control ----

TEST_F(OperatorKeyCodecs, AnUnchangedOperatorControlIsTwelveEmptyFields) {
  // The twelve fields stay empty on each of these models because an entry leaves out a value that
  // equals the default. The size then shrinks to one byte plus the object header, the type and one
  // more byte.
  for (ModelId id : {ModelId::R700V1_10, ModelId::R300V4, ModelId::R50V1}) {
    Use(id);
    DGrOPC op;
    EXPECT_EQ(Entry(op), Fields(12, "")) << GetModelClassName(id);
    EXPECT_EQ(Size(op), 1 + model_->GetObjectHeaderSize() + model_->GetObjectTypeSize() + 1);
  }
  // Models without an operator control answer with a null codec, so a caller has to test the
  // pointer before using it.
  EXPECT_EQ(Use(ModelId::R700V1).GetCodecForType(48), nullptr);
  EXPECT_EQ(Use(ModelId::QOV90_110).GetCodecForType(48), nullptr);
}

// The mask is edited as hexadecimal text but travels as a decimal number: 00FF is sent as 255, and
// reading has to restore the four digits with their leading zeros.
TEST_F(OperatorKeyCodecs, AnOperatorControlTravelsAndComesBack) {
  Use(ModelId::R700V4);
  DGrOPC op;
  op.SetRowOrX(10);
  op.SetColOrY(20);
  op.m_IO.FromString("D5");
  op.m_SymbolOff.SetAndGetText("OFF");
  op.m_SymbolOn.SetAndGetText("ON");
  op.m_Man.Set(true);
  op.m_SecurityLevel.Set(3);
  op.m_Mask.Set("00FF");
  op.m_CommandIO.FromString("D6");
  op.m_CodeOff.Set(7);
  op.m_CodeOn.Set(8);
  const Fields fields = Entry(op);
  EXPECT_EQ(fields, (Fields{"10", "20", "D5", "0", "OFF", "ON", "1", "3", "255", "D6", "7", "8"}));
  // Sizes count what differs: x (1 + 2), y, two references, the symbols,
  // Man, the level, mask and codes.
  EXPECT_EQ(Size(op), (1 + 2) + (1 + 1) + 2 * (18 + 1) + (3 + 3) + (2 + 3) + 2 + 2 + 3 * 3 + 2 + 2 + 1);

  DGrOPC back;
  ASSERT_TRUE(ReadEntry(back, fields));
  EXPECT_EQ(Entry(back), fields);
  EXPECT_EQ(back.m_Mask.GetText(), "00FF");
  // An entry that ends early is refused.
  DGrOPC cut;
  // Eleven of the twelve fields are passed here. Empty fields are fine, but the count has to be
  // complete for the read to succeed.
  EXPECT_FALSE(ReadEntry(cut, Fields(fields.begin(), fields.end() - 1)));
}

// One object is changed step by step and its earlier mistakes stay in place, so each result also
// shows which check runs first. The unknown SymbolOn is reported although SymbolOff is still
// empty, and the bad IO address is reported although SymbolOn is still unknown.
TEST_F(OperatorKeyCodecs, OperatorControlChecks) {
  Use(ModelId::R700V4);
  DGrOPC op;
  std::string failing;
  op.m_IO.FromString("D1");
  EXPECT_EQ(Validate(op, &failing), 1037);
  EXPECT_EQ(failing, "SymbolOff");
  op.m_SymbolOn.SetAndGetText("NOSUCH");
  EXPECT_EQ(Validate(op, &failing), 1016);
  EXPECT_EQ(failing, "SymbolOn");
  op.m_IO.FromString("X1");
  EXPECT_EQ(Validate(op, &failing), 1008);
  EXPECT_EQ(failing, "IO");
  op.m_IO.FromString("M1");
  EXPECT_EQ(Validate(op, &failing), 1011);

  RecordCodec& codec = Codec(48);
  struct Case {
    const char* mask;
    int code;
  };
  // A mask is exactly four hexadecimal digits in either case: three digits give 1014, five give
  // 1013 and the letter G gives 1040. Only the property itself is checked, so the M1 address left
  // in the object does not disturb the result.
  for (const Case& c : {Case{"12aF", 0}, Case{"123", 1014}, Case{"12G4", 1040}, Case{"12345", 1013}}) {
    op.m_Mask.Set(c.mask);
    EXPECT_EQ(codec.CheckPropertyValue(op.m_Mask), c.code) << c.mask;
  }
}

// ---- Touch keys ----

TEST_F(OperatorKeyCodecs, TouchKeyEntries) {
  Use(ModelId::R710V4);
  DGrTouchKey key;
  // Six empty fields, the action (an empty address), two empty fields.
  EXPECT_EQ(Entry(key), Fields(9, ""));
  struct Case {
    int type;
    int buttonType;
    uint32_t blockNo;
    const char* io;
    Fields fields;
  };
  // The action field holds either a keyword, a block number behind BL, or the plain I/O address.
  // The button field is empty for the rectangular button because that is the default, while
  // circular is sent as 2 and invisible as 0.
  const Case cases[] = {
      {touchkey::kIO, touchkey::kCircular, 0, "M5", {"", "", "", "", "", "2", "M5", "", ""}},
      {touchkey::kBlockJump, touchkey::kInvisible, 12, "", {"", "", "", "", "", "0", "BL12", "", ""}},
      {touchkey::kLogSet, touchkey::kRectangular, 0, "", {"", "", "", "", "", "", "LOGSET", "", ""}},
      {touchkey::kDisconnect, touchkey::kRectangular, 0, "", {"", "", "", "", "", "", "DISCONNECT", "", ""}},
  };
  for (const Case& c : cases) {
    DGrTouchKey k;
    k.m_Type.SetValue(c.type);
    k.m_ButtonType.SetValue(c.buttonType);
    k.m_BlockNo.Set(c.blockNo);
    k.m_IO.FromString(c.io);
    EXPECT_EQ(Entry(k), c.fields) << c.type;
    DGrTouchKey back;
    ASSERT_TRUE(ReadEntry(back, c.fields)) << c.type;
    EXPECT_EQ(Entry(back), c.fields) << c.type;
  }
  // The far corner is sent as coordinates, not as a width and height. Moving the key to 5, 6
  // therefore also fills fields three and four with 45 and 46, although its size is unchanged.
  key.SetRowOrX(5);
  key.SetColOrY(6);
  key.m_IOEvent.SetValue(touchkey::kOff);
  key.m_BgColor.Set(3);
  EXPECT_EQ(Entry(key), (Fields{"5", "6", "45", "46", "3", "", "", "", "3"}));
  DGrTouchKey back;
  ASSERT_TRUE(ReadEntry(back, Entry(key)));
  EXPECT_EQ(Entry(back), Entry(key));
}

TEST_F(OperatorKeyCodecs, TouchKeysReadBack) {
  Use(ModelId::R710V5);
  struct Case {
    const char* action;
    int type;
    uint32_t blockNo;
    const char* io;
  };
  // Text that is neither a keyword nor a BL number is taken as an I/O address, so D7 gives type 1.
  // INC is read as type 9 here although the check refuses that action on this model: reading and
  // checking are separate steps.
  const Case cases[] = {{"CONNECT", 29, 0, ""}, {"DISCONNECT", 30, 0, ""}, {"BL45", 11, 45, ""},
                        {"D7", 1, 0, "D7"},     {"INC", 9, 0, ""},        {"LOGSET", 14, 0, ""}};
  for (const Case& c : cases) {
    DGrTouchKey key;
    // The old address has to disappear when the received action is not an I/O one. Without this
    // line a read that leaves m_IO alone would pass unnoticed.
    key.m_IO.FromString("M9");
    ASSERT_TRUE(ReadEntry(key, {"1", "2", "30", "40", "", "0", c.action, "4", ""})) << c.action;
    EXPECT_EQ(key.m_Type.GetValue(), c.type) << c.action;
    EXPECT_EQ(key.m_BlockNo.Get(), c.blockNo) << c.action;
    EXPECT_EQ(key.m_IO.GetAddress(), c.io) << c.action;
    EXPECT_EQ(key.m_ButtonType.GetValue(), touchkey::kInvisible);
    // The colour field was empty in the entry, so the key keeps its default 7.
    EXPECT_EQ(key.m_BgColor.Get(), 7u);
    EXPECT_EQ(key.GetRect(), DRect(1, 2, 30, 40));
    EXPECT_EQ(key.m_SecurityLevel.Get(), 4u);
  }
  // An action the firmware lacks is stored as received; the check reports it.
  Use(ModelId::R710V2);
  DGrTouchKey logSet;
  ASSERT_TRUE(ReadEntry(logSet, {"1", "2", "30", "40", "", "", "LOGSET", "", ""}));
  EXPECT_EQ(logSet.m_Type.GetValue(), touchkey::kLogSet);
  std::string failing;
  EXPECT_EQ(Validate(logSet, &failing), 1005);
  EXPECT_EQ(failing, "Type");
  // An unknown button code leaves the button; a missing field fails.
  DGrTouchKey key;
  ASSERT_TRUE(ReadEntry(key, {"", "", "", "", "", "9", "", "", ""}));
  EXPECT_EQ(key.m_ButtonType.GetValue(), touchkey::kRectangular);
  // Eight fields instead of nine: the unknown button code is tolerated, the short entry is not.
  EXPECT_FALSE(ReadEntry(key, {"", "", "", "", "", "9", "", ""}));
}

TEST_F(OperatorKeyCodecs, TouchKeyActionsByFirmware) {
  struct Case {
    ModelId model;
    int action;
    int code;
  };
  // Action 22 is accepted on the V2 terminal but not on V1_10, 14 is accepted on V4 but not on V2,
  // and 29 is accepted on V5 but not on V4. Actions 9, 10 and 31 are refused on the models listed
  // with them.
  const Case cases[] = {
      {ModelId::R710V1_10, 22, 1005}, {ModelId::R710V2, 22, 0},    {ModelId::R710V2, 14, 1005},
      {ModelId::R710V2, 29, 1005},    {ModelId::R710V4, 14, 0},    {ModelId::R710V4, 29, 1005},
      {ModelId::R910V5, 14, 0},       {ModelId::R710V5, 29, 0},    {ModelId::R710V5, 30, 0},
      {ModelId::R710V5, 9, 1005},     {ModelId::R710V1_20, 10, 1005}, {ModelId::R710V5, 31, 1005},
  };
  for (const Case& c : cases) {
    Use(c.model);
    DGrTouchKey key;
    key.m_Type.SetValue(c.action);
    EXPECT_EQ(Codec(52).CheckPropertyValue(key.m_Type), c.code) << GetModelClassName(c.model) << " " << c.action;
  }
  // These models have no touch keys, which shows as a null codec.
  for (ModelId id : {ModelId::R700V4, ModelId::R900V5, ModelId::R300V4})
    EXPECT_EQ(Use(id).GetTouchKeyCodec(), nullptr) << GetModelClassName(id);
}

// The key starts without an I/O signal and keeps that gap while the colour and the security level
// are wrong, so 1028 appears only once both are put right.
TEST_F(OperatorKeyCodecs, TouchKeyChecksInOrderAndSizes) {
  Use(ModelId::R710V2);
  DGrTouchKey key;
  std::string failing;
  // An I/O key without its signal fails only after everything else passed.
  key.m_BgColor.Set(300);
  EXPECT_EQ(Validate(key, &failing), 1031);
  EXPECT_EQ(failing, "BgColor");
  key.m_BgColor.Set(3);
  key.m_SecurityLevel.Set(9);
  EXPECT_EQ(Validate(key, &failing), 1032);
  key.m_SecurityLevel.Set(1);
  EXPECT_EQ(Validate(key, &failing), 1028);
  EXPECT_EQ(failing, "IO");
  key.m_IO.FromString("D1");
  EXPECT_EQ(Validate(key, &failing), 1009);
  // A block jump needs no signal, so the address is cleared. A block number that is too high is
  // reported on Type, the property that makes it matter, and not on BlockNo: 995 fails and 990
  // passes.
  key.m_Type.SetValue(touchkey::kBlockJump);
  key.m_IO.FromString("");
  key.m_BlockNo.Set(995);
  EXPECT_EQ(Validate(key, &failing), 1045);
  EXPECT_EQ(failing, "Type");
  key.m_BlockNo.Set(990);
  EXPECT_EQ(Validate(key), 0);

  // The same new key takes a different number of bytes on each model, so a size holds only for the
  // model that computed it.
  for (auto [id, size] : {std::pair{ModelId::R710V1_10, 14}, {ModelId::R710V2, 20}, {ModelId::R910V4, 32}}) {
    Use(id);
    EXPECT_EQ(Size(DGrTouchKey()), size) << GetModelClassName(id);
  }
}

TEST_F(OperatorKeyCodecs, ASmallTouchKeyBecomesTenByTen) {
  Use(ModelId::R710V4);
  DGrTouchKey key;
  // Edges are inclusive: 20 to 23 is four pixels wide, and ten pixels from 20 end at 29. Each
  // direction is widened separately, so the second rectangle keeps its right edge at 80 and only
  // its bottom moves, from 33 to 39.
  key.SetRect(DRect(20, 30, 23, 33));
  EXPECT_EQ(key.GetRect(), DRect(20, 30, 29, 39));
  key.SetRect(DRect(20, 30, 80, 33));
  EXPECT_EQ(key.GetRect(), DRect(20, 30, 80, 39));
}

TEST_F(OperatorKeyCodecs, TouchKeysDrawWithinTheirRectangle) {
  Use(ModelId::R710V4);
  CTerminalColorCanvas canvas(320, 240, 15);
  SetRasterTarget(&canvas);
  // A width other than one, so that a Draw which left its own one-pixel width behind would show in
  // the comparison after the loop.
  termB::LineWidth = 3;
  for (int button : {touchkey::kCircular, touchkey::kRectangular, touchkey::kInvisible}) {
    canvas.Clear();
    DGrTouchKey key;
    key.SetRect(DRect(20, 30, 80, 70));
    key.m_ButtonType.SetValue(button);
    key.Draw(canvas, 0);
    ASSERT_TRUE(canvas.IsChanged()) << button;
    // The round button is the renderer's own figure; the others are boxes of
    // the key's rectangle.
    if (button == touchkey::kCircular) continue;
    uint32_t l = 0, t = 0, r = 0, b = 0;
    canvas.GetDirtyRect(l, t, r, b);
    EXPECT_GE(l, 20u) << button;
    EXPECT_GE(t, 30u);
    EXPECT_LE(r, 80u);
    EXPECT_LE(b, 70u);
  }
  // The outline of an invisible key is one pixel wide; the width the caller
  // set stays.
  EXPECT_EQ(termB::LineWidth, 3);
  // Called only after the width has been compared, so that the comparison sees what Draw left
  // behind.
  termB::ResetRendererB();
  // The canvas is a local variable, so the global target must let go of it before the function
  // returns.
  SetRasterTarget(nullptr);
}

// ---- Key boxes ----

TEST_F(OperatorKeyCodecs, KeyBoxesFollowTheScreen) {
  Use(ModelId::R700V4);
  DGrKeyBox box;
  EXPECT_EQ(box.m_Positions.Get(), 4u);
  EXPECT_EQ(box.GetRect(), DRect(0, 0, 40, 239));
  // The height decides the number of keys, and the box then shrinks to fit them. On this screen a
  // key is 60 pixels high, so 130 pixels hold two keys and the height becomes 120. The count is
  // kept between 1 and 4: 20 pixels still give one key and 401 give no more than four. The width
  // does not go below 10.
  box.SetRect(DRect(0, 0, 40, 129));
  EXPECT_EQ(box.m_Positions.Get(), 2u);
  EXPECT_EQ(box.GetRect().Height(), 120);
  box.SetRect(DRect(0, 0, 40, 19));
  EXPECT_EQ(box.m_Positions.Get(), 1u);
  box.SetRect(DRect(0, 0, 4, 400));
  EXPECT_EQ(box.m_Positions.Get(), 4u);
  EXPECT_EQ(box.GetRect().Width(), 10);

  // A new box of the dialogs takes the default size.
  box.SetWidth(5);
  dynamic_cast<HookedRecordCodec&>(Codec(43)).ApplyDefaultSize(box);
  EXPECT_EQ(box.GetRect(), DRect(0, 0, 40, 239));

  Use(ModelId::R900V4);
  DGrKeyBox large;
  EXPECT_EQ(large.m_Positions.Get(), 6u);
  EXPECT_EQ(large.GetRect(), DRect(0, 0, 40, 479));
  // The key height is the codec's own model's, whatever terminal is current.
  auto* rules = dynamic_cast<KeyBoxRules*>(&Codec(43));
  // Six keys share 480 pixels, 80 each. With no current terminal the answer can only come from the
  // codec's own model.
  ASSERT_NE(rules, nullptr);
  context_.SetTerminal(nullptr);
  EXPECT_EQ(rules->GetKeyHeight(), 80);
}

TEST_F(OperatorKeyCodecs, KeyBoxEntries) {
  Use(ModelId::R700V2);
  DGrKeyBox box;
  box.SetRowOrX(279);
  box.m_BgColor.Set(5);
  // The bottom edge is not sent, since it follows from the number of keys. The right edge is 279 +
  // 40 = 319. Unlike a touch key, the box sends its default values too, here the 0 and the 4.
  EXPECT_EQ(Entry(box), (Fields{"279", "0", "319", "4", "5"}));
  EXPECT_EQ(Size(box), 10);
  box.m_Positions.Set(5);
  EXPECT_EQ(Validate(box), 1004);
  // Read back as sent, the count unchecked; the check reports it.
  DGrKeyBox received;
  ASSERT_TRUE(ReadEntry(received, Entry(box)));
  EXPECT_EQ(Entry(received), Entry(box));
  EXPECT_EQ(received.m_Positions.Get(), 5u);
  EXPECT_EQ(Validate(received), 1004);
  Use(ModelId::R900V4);
  // Valid; the colour is not tested (1001).
  EXPECT_EQ(Validate(box), 1001);
  DGrKeyBox back;
  // Three keys of 80 pixels make 240, so the bottom edge is 239. The empty second field reads as
  // 0.
  ASSERT_TRUE(ReadEntry(back, {"600", "", "639", "3", "9"}));
  EXPECT_EQ(back.GetRect(), DRect(600, 0, 639, 239));
  EXPECT_EQ(back.m_BgColor.Get(), 9u);
  EXPECT_FALSE(ReadEntry(back, {"600", "", "639", "3"}));

  // The R600 entry has no colour; a received one keeps the default.
  Use(ModelId::R600V4);
  DGrKeyBox small;
  // The colour 0 is set so that it differs from what the read has to leave: the entry carries no
  // colour, and the box ends with the model's default. Two keys of 32 pixels put the bottom edge
  // at 63.
  small.m_BgColor.Set(0);
  EXPECT_EQ(Entry(small), (Fields{"0", "0", "40", "4"}));
  EXPECT_EQ(Size(small), 7);
  ASSERT_TRUE(ReadEntry(small, {"10", "0", "50", "2"}));
  EXPECT_EQ(small.m_BgColor.Get(), static_cast<uint32_t>(model_->GetDefaultBgColor()));
  EXPECT_EQ(small.GetRect(), DRect(10, 0, 50, 63));
}

// ---- System monitor ----

TEST_F(OperatorKeyCodecs, SystemMonitorEntries) {
  Use(ModelId::R700V4);
  DGrSysMonitor monitor;
  EXPECT_EQ(monitor.GetRect(), DRect(0, 0, 291, 239));
  EXPECT_EQ(Entry(monitor), Fields(15, ""));
  const int constants = model_->GetObjectHeaderSize() + model_->GetObjectTypeSize();
  EXPECT_EQ(Size(monitor), 1 + constants + 1);
  monitor.SetRowOrX(4);
  monitor.m_BgColor.Set(2);
  monitor.m_TextColor.Set(9);
  // The right edge moves along with the left one, from 291 to 295, and both are sent. The
  // untouched top and bottom stay empty.
  EXPECT_EQ(Entry(monitor), (Fields{"", "", "", "", "", "2", "9", "", "", "", "4", "", "295", "", "2"}));
  EXPECT_EQ(Size(monitor), 3 + 2 + constants + 1);

  // Only the colours are read; empty ones keep the model's defaults, and the
  // position and size are the defaults'.
  DGrSysMonitor back;
  ASSERT_TRUE(ReadEntry(back, Entry(monitor)));
  EXPECT_EQ(back.m_BgColor.Get(), 2u);
  EXPECT_EQ(back.m_TextColor.Get(), 9u);
  EXPECT_EQ(back.GetRect(), DRect(0, 0, 291, 239));
  DGrSysMonitor empty;
  ASSERT_TRUE(ReadEntry(empty, Fields(15, "")));
  EXPECT_EQ(empty.m_BgColor.Get(), static_cast<uint32_t>(model_->GetDefaultBgColor()));
  // Fifteen empty fields are accepted just before this, nine are too few.
  EXPECT_FALSE(ReadEntry(empty, Fields(9, "")));
  monitor.m_TextColor.Set(256);
  std::string failing;
  EXPECT_EQ(Validate(monitor, &failing), 1031);
  EXPECT_EQ(failing, "TextColor");

  Use(ModelId::R910V5);
  DGrSysMonitor touch;
  EXPECT_EQ(touch.GetRect(), DRect(0, 0, 640 - 43 - 1, 479));
}

// ---- In their block ----

// An entry whose read fails is dropped, not kept half read; one that no
// empty record holds ends the send with the writer's message.
TEST_F(OperatorKeyCodecs, EntriesInTheirBlock) {
  Use(ModelId::R700V4);
  const std::string marker(1, static_cast<char>(frame_.GetMarker()));
  // An entry is its code, its fields with a line feed after each, and the marker. The first entry
  // has all twelve fields of an operator control, the second has eleven, and the KF entry has only
  // three. Read still returns true, and just the first object is found in the block.
  const std::string whole = "OP\n" + std::string(12, '\n') + marker;
  const std::string cut = "OP\n" + std::string(11, '\n') + marker;
  ASSERT_TRUE(frame_.LoadRecord(RecordKind::TX, whole + cut + "KF\n1\n2\n3\n" + marker, 1));
  DGraphicBlock block(3);
  ASSERT_TRUE(Codec(3).Read(frame_, block));
  std::vector<int> types;
  block.ForEachChild([&](const DBase& child) { types.push_back(child.GetTypeId()); });
  EXPECT_EQ(types, (std::vector<int>{48}));

  DGraphicBlock sent(4);
  auto* op = new DGrOPC;
  // A name of 300 characters exceeds the 256 of the frame on its own, so starting a new record
  // cannot make room for it.
  op->m_SymbolOff.SetAndGetText(std::string(300, 'S'));
  ASSERT_TRUE(sent.AddTail(op));
  frame_.SetMaxFrame(256);
  EXPECT_FALSE(sent.SendRecord(frame_));
  EXPECT_EQ(frame_.GetStatus(), TransferStatus::Error);
  EXPECT_FALSE(frame_.GetErrorMessage().empty());
}

}  // namespace

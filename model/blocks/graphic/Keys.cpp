/*
 * Computes the geometry of key boxes and touch keys, checks and prints a touch key's values, and
 * replaces either kind by the other when the current terminal has only that one. A box's height
 * follows from its number of fields as long as the terminal's codec answers KeyBoxRules; without
 * them the stored size counts. The conversions copy position, width and background colour into the
 * new objects, hand these to the owner and delete the old object, so nothing may use it
 * afterwards. The touchkey functions return error codes and leave the values unchanged.
 */
#include "model/blocks/graphic/Keys.h"

#include <algorithm>

#include "print/PrintContext.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/ListItemRules.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/ErrorText.h"

JV_IMPLEMENT_DATA_CLASS(DGrKeyBox)
JV_IMPLEMENT_DATA_CLASS(DGrTouchKey)

// ------------------------------------------------------------ key box

bool DGrKeyBox::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrKeyBox, &DGrKeyBox::m_BgColor>(),
                                       Prop<DGrKeyBox, &DGrKeyBox::m_Positions>()};
  return WalkRows(rows, object, index, entry);
}

// Looked up anew on each call, because the answer depends on the current terminal's codec. Null
// means that there is no codec with key-box rules, and callers must then take their fallback.
KeyBoxRules* DGrKeyBox::CurrentRules() { return RulesOf<KeyBoxRules>(CurrentCodecForType(kTypeId)); }

DRect DGrKeyBox::GetRect() const {
  KeyBoxRules* rules = CurrentRules();
  if (!rules) return GrObjectClass::GetRect();
  // The corners are inclusive, hence the - 1: 4 fields of 30 pixels at y 10 reach from 10 to 129.
  const int32_t height = static_cast<int32_t>(m_Positions.Get()) * rules->GetKeyHeight();
  return DRect(GetRowOrX(), GetColOrY(), GetRowOrX() + GetWidth() - 1, GetColOrY() + height - 1);
}

// With the rules, the stored size is bypassed, so a changed Positions shows in the height at once,
// without another SetRect.
int32_t DGrKeyBox::GetHeight() const { return CurrentRules() ? GetRect().Height() : m_ySize.Get(); }

void DGrKeyBox::SetRect(const DRect& rect) {
  KeyBoxRules* rules = CurrentRules();
  if (!rules) {
    GrObjectClass::SetRect(rect);
    return;
  }
  DRect r = rect;
  r.Normalize();
  // At least 1, because the next step divides by it.
  const int32_t keyHeight = std::max<int32_t>(1, rules->GetKeyHeight());
  // The division drops a partial field: a height of 100 with fields of 30 gives 3 fields, and the
  // box becomes 90 high. The upper bound is raised to at least 1 because std::clamp needs its
  // bounds in order.
  const int64_t fields = std::clamp<int64_t>(r.Height() / keyHeight, 1, std::max<uint32_t>(1, rules->GetMaxPositions()));
  m_Positions.Set(static_cast<uint32_t>(fields));
  r.SetHeight(static_cast<int32_t>(fields) * keyHeight);
  if (r.Width() < kMinWidth) r.SetWidth(kMinWidth);
  GrObjectClass::SetRect(r);
}

// Half a field below the field's top: with fields of 30 and the box at y 10, index 2 gives 10 + 60
// + 15 = 85. The index is not checked against Positions. Without rules the field height is 0, and
// every index gives the box's top edge.
DPoint DGrKeyBox::GetKeyCenter(int index) const {
  KeyBoxRules* rules = CurrentRules();
  const int32_t h = rules ? rules->GetKeyHeight() : 0;
  return DPoint(GetRowOrX() + GetWidth() / 2, GetColOrY() + index * h + h / 2);
}

bool DGrKeyBox::RemoveUnsupported(bool remove) {
  TerminalModel* terminal = GetCurrentTerminal();
  DBase* owner = GetOwner();
  // Without an owner there is no place to put a replacement, so an unsupported box is just
  // reported.
  if (!owner && !IsSupported()) return true;
  // Converts only if the terminal lacks the key-box codec and has the touch-key codec; all other
  // cases stay with the base class.
  const bool convert = remove && owner && terminal && !terminal->GetDGrKeyBoxCodec() && terminal->GetDGrTouchKeyCodec();
  if (!convert) return GrObjectClass::RemoveUnsupported(remove);
  ConvertToTouchKeys();  // this box is deleted
  return true;
}

void DGrKeyBox::ConvertToTouchKeys() {
  // Everything the keys take from the box is read before the box goes.
  const uint32_t fields = m_Positions.Get();
  // The stored size is read directly, as GetHeight would ask the key-box rules first.
  const uint32_t height = static_cast<uint32_t>(m_ySize.Get());
  std::vector<std::unique_ptr<DGrTouchKey>> keys;
  for (uint32_t i = 0; i < fields; ++i) {
    auto key = std::make_unique<DGrTouchKey>();
    key->SetRowOrX(GetRowOrX());
    // Multiplying before dividing spreads the rounding over the fields: a height of 100 in 3
    // fields gives offsets 0, 33 and 66. The product is formed in 64 bits so that it cannot
    // overflow. With 0 fields the loop body, and so the division, is never reached.
    key->SetColOrY(GetColOrY() + static_cast<int32_t>(static_cast<uint64_t>(height) * i / fields));
    key->SetWidth(GetWidth());
    key->SetHeight(static_cast<int32_t>(height / fields));
    key->m_BgColor.Assign(m_BgColor);
    keys.push_back(std::move(key));
  }

  // A group takes the keys as members. They are added before the box is removed, since removing it
  // deletes this object; release() passes each key's ownership to the group.
  if (DGrGroup* group = GetParentGroup()) {
    for (auto& key : keys) group->AddMemberAtHead(key.release());
    group->RemoveMember(this);  // deletes the box
    return;
  }
  auto* container = dynamic_cast<DContainer*>(GetOwner());
  DContainer::Position pos = container ? container->FindPosition(this) : DContainer::Position();
  // If the box is not found in a container, nothing is replaced and the unique_ptrs free the new
  // keys.
  if (!pos) return;
  if (keys.empty()) {
    container->DeleteAt(pos);  // deletes the box
    return;
  }
  // Key 0 takes the box's place; the others go before it: 1, 2, ..., 0.
  std::unique_ptr<DBase> box(container->Replace(pos, keys.front().release()));
  // Starts at 1 because key 0 has already been released into the container. The position still
  // denotes key 0, so each later key lands directly before it. The replaced box lives until the
  // local unique_ptr goes out of scope.
  for (size_t i = 1; i < keys.size(); ++i) container->InsertBefore(pos, keys[i].release());
}

// ------------------------------------------------------------ touch-key checks

namespace touchkey {

// The rows do not follow the numeric order of Action, so a row index is not an action value:
// RecRead has value 15 but stands in the second row. Use FindValue to get from one to the other.
const EnumChoiceTable kActions{
    {kIO, "I/O", 11250, nullptr},           {kRecRead, "RecRead", 11264, nullptr},
    {kRecWrite, "RecWrite", 11265, nullptr}, {kRecDelete, "RecDelete", 11266, nullptr},
    {kLogin, "Login", 11261, nullptr},       {kLogout, "Logout", 11262, nullptr},
    {kLogSet, "LogSet", 11263, nullptr},     {kPageUp, "PageUp", 11252, nullptr},
    {kPageDown, "PageDown", 11253, nullptr}, {kZoomUp, "ZoomUp", 11005, nullptr},
    {kZoomDown, "ZoomDown", 11006, nullptr}, {kRecToCard, "RecToCard", 11305, nullptr},
    {kRecFromCard, "RecFromCard", 11306, nullptr}, {kRecDeleteCard, "RecDeleteCard", 11313, nullptr},
    {kProjToCard, "ProjToCard", 11314, nullptr},   {kProjFromCard, "ProjFromCard", 11315, nullptr},
    {kProjDeleteCard, "ProjDeleteCard", 11316, nullptr}, {kAlarmAck, "AlarmAck", 11254, nullptr},
    {kAlarmList, "AlarmList", 11255, nullptr}, {kAlarmInfo, "AlarmInfo", 11304, nullptr},
    {kReturn, "Return", 11251, nullptr},     {kMain, "Main", 11257, nullptr},
    {kBlockJump, "BlockJump", 11260, nullptr}, {kIncrement, "Increment", 11258, nullptr},
    {kDecrement, "Decrement", 11259, nullptr}, {kInfo, "Info", 11256, nullptr},
    {kEnter, "Enter", 11007, nullptr},       {kDiag, "Diag", 11008, nullptr},
    {kConnect, "Connect", 11013, nullptr},   {kDisconnect, "Disconnect", 11014, nullptr},
};
// Off stands before On here although kOn is 2 and kOff is 3, so here too a row must be found by
// its value.
const EnumChoiceTable kIOEvents{{kMomentary, "Momentary", 15433, nullptr},
                                {kToggle, "Toggle", 15434, nullptr},
                                {kOff, "Off", 15435, nullptr},
                                {kOn, "On", 15436, nullptr}};
const EnumChoiceTable kButtonTypes{{kCircular, "Circular", 15430, nullptr},
                                   {kRectangular, "Rectangular", 15431, nullptr},
                                   {kInvisible, "Invisible", 15432, nullptr}};

// The ranges rely on the order of the Action enum: inserting an action in the middle changes what
// is accepted. V1 takes 1 to 8, 11 to 13 and 15 to 21; V2 and V4 add 22 to 28, and V4 alone adds
// LogSet. So kRecToCard gives 1005 for V1 and 0 for V2. Increment, Decrement, Connect and
// Disconnect give 1005 for every generation.
int CheckType(int32_t action, Generation generation) {
  const bool first = (action >= kIO && action <= kMain) || (action >= kBlockJump && action <= kLogout) ||
                     (action >= kRecRead && action <= kDiag);
  const bool cards = action >= kAlarmInfo && action <= kProjDeleteCard;
  bool accepted = first;
  if (generation != Generation::V1) accepted = accepted || cards;
  if (generation == Generation::V4) accepted = accepted || action == kLogSet;
  return accepted ? 0 : 1005;
}

int CheckButtonType(int32_t buttonType) { return buttonType >= kCircular && buttonType <= kInvisible ? 0 : 1005; }

int CheckBlockNo(const TerminalModel& terminal, uint32_t blockNo) {
  // Rejected before the cast, which would otherwise turn a number above INT32_MAX into a negative
  // block number.
  if (blockNo > static_cast<uint32_t>(INT32_MAX)) return 1045;
  const int n = static_cast<int>(blockNo);
  const bool user = n >= terminal.GetLowestUserBlock() && n <= terminal.GetHighestUserBlock();
  return user || terminal.IsSystemBlockNumber(n) ? 0 : 1045;
}

int CheckIO(const IOProperty& io) {
  if (io.IsEmpty()) return 0;
  // Validity comes first: a signal that fails it gives 1008, and only a valid one that is not a
  // bit gives 1009.
  if (!io.Validate()) return 1008;
  return io.IsDigital() ? 0 : 1009;
}

}  // namespace touchkey

// ------------------------------------------------------------ touch key

const PropertyDesc DGrTouchKey::kType{.key = "Type", .keywordKind = kKindType, .ownerType = kTypeId,
                                      .choices = &touchkey::kActions};
// Momentary is 0, so 0 is a real event and the invalid value has to lie outside the enum.
const PropertyDesc DGrTouchKey::kIOEvent{.key = "IOEvent", .ownerType = kTypeId, .choices = &touchkey::kIOEvents,
                                         .invalidValue = -1};
const PropertyDesc DGrTouchKey::kBlockNo{.key = "BlockNo", .keywordKind = kKindBlockNo, .ownerType = kTypeId};
const PropertyDesc DGrTouchKey::kButtonType{.key = "ButtonType", .ownerType = kTypeId,
                                            .choices = &touchkey::kButtonTypes};

bool DGrTouchKey::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrTouchKey;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_Type>(),    Prop<C, &C::m_IO>(),         Prop<C, &C::m_BlockNo>(),
      Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_BgColor>(), Prop<C, &C::m_ButtonType>(),
      Prop<C, &C::m_SecurityLevel>(), Prop<C, &C::m_IOEvent>(),
  };
  return WalkRows(rows, object, index, entry);
}

bool DGrTouchKey::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  // The compact form is a single table row with the signal, whatever the action is.
  if (ctx.IsCompact()) return PrintTableRowById(ctx, kNameId, grrecipe::SignalText(*this, ctx, m_IO), "", "");
  auto choiceText = [](const EnumProperty& p) {
    const EnumChoiceTable* table = p.GetChoiceTable();
    // A value without a row in the table prints as an empty text instead of indexing the table
    // with -1.
    int row = table ? table->FindValue(p.GetValue()) : -1;
    return row < 0 ? std::string() : table->GetText(row);
  };
  if (!PrintObjectTitleById(ctx, kNameId) || !ctx.PrintLabelValue(LoadOemString(15426), choiceText(m_Type)))
    return false;
  // Signal and event are printed only for the I/O action, and the block number only for a jump.
  // The first print call that fails ends the whole body with false.
  if (m_Type.GetValue() == touchkey::kIO &&
      (!grrecipe::PrintListLine(*this, ctx, GrListKind::Signal, LoadOemString(15427), &m_IO) ||
       !ctx.PrintLabelValue(LoadOemString(15438), choiceText(m_IOEvent))))
    return false;
  if (m_Type.GetValue() == touchkey::kBlockJump && !ctx.PrintLabelValue(LoadOemString(15428), m_BlockNo.ToString()))
    return false;
  return ctx.PrintLabelValue(LoadOemString(15429), m_SecurityLevel.ToString());
}

// The links go out through the adder; the return value is false on every path and does not tell
// whether one was added. Actions without a target block add nothing.
bool DGrTouchKey::ReportBlockLinks(BlockDiagramLayout& layout) {
  BlockLinkAdder add = GetBlockLinkAdder();
  if (!add) return false;
  DBlock* block = GetGraphicBlock();
  const int source = block ? static_cast<int>(block->GetNumber()) : -1;
  TerminalModel* terminal = GetCurrentTerminal();
  switch (m_Type.GetValue()) {
    case touchkey::kBlockJump:
      add(layout, source, static_cast<int>(m_BlockNo.Get()), 4, this);
      break;
    case touchkey::kAlarmList:
      add(layout, source, terminal ? terminal->GetAlarmBlockNumber() : 990, 4, this);
      break;
    case touchkey::kMain:
      add(layout, source, terminal ? terminal->GetStartBlockNumber() : 0, 4, this);
      break;
    case touchkey::kIO: {
      DBlockContainer* blocks = GetCurrentBlockContainer();
      // Leaves before the search, so that an empty signal is not compared with blocks that have no
      // display signal.
      if (m_IO.IsEmpty() || !blocks) break;
      blocks->ForEachChild([&](const DBase& child) {
        DBase& shown = const_cast<DBase&>(child);
        // Each block whose IODisplay text equals the key's address gets its own link, so one key
        // can add several.
        if (contents::GetTextByKey(shown, "IODisplay") == m_IO.GetAddress())
          add(layout, source, static_cast<int>(DBlockContainer::GetBlockNumber(shown)), 5, this);
      });
      break;
    }
    default:
      break;
  }
  return false;
}

bool DGrTouchKey::RemoveUnsupported(bool remove) {
  TerminalModel* terminal = GetCurrentTerminal();
  // Converts only when removal is asked for, the key has an owner, and the terminal does not
  // support the key but has key boxes.
  if (!remove || !GetOwner() || IsSupported() || !terminal || !terminal->GetDGrKeyBoxCodec())
    return GrObjectClass::RemoveUnsupported(remove);
  auto box = std::make_unique<DGrKeyBox>();
  box->SetRowOrX(GetRowOrX());
  box->SetColOrY(GetColOrY());
  box->SetWidth(GetWidth());
  box->m_Positions.Set(1);
  box->m_BgColor.Assign(m_BgColor);
  // Positions is already 1, so with the key-box rules GetRect is one field high; the touch key's
  // own height is not carried over. SetRect then stores that height and applies the minimum width
  // and the placing rule.
  box->SetRect(box->GetRect());
  if (!ReplaceInOwner(std::move(box))) return GrObjectClass::RemoveUnsupported(remove);
  return true;  // this key is deleted
}

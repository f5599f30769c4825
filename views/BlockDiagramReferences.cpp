// The block manager's reference step: what a drag from one box to another
// writes into the source block (a jump object, a function key with its key
// field, or a touch key) and the free place new objects take.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Document.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/graphic/DGrGroup.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/TextFields.h"
#include "model/blocks/text/DTxFields.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/core/DProject.h"
#include "model/core/OemText.h"
#include "model/core/SmallUtilities.h"
#include "terminal/models/TerminalModel.h"
#include "ui/BlockReferenceDialogs.h"
#include "ui/DialogRegistry.h"
#include "views/CViewBlockDiagram.h"

namespace {

// A box without a block, as the global root can be, answers false here, so callers may pass one
// unchecked.
bool IsUserBlock(const BlockDiagramBox& b, bool graphic) {
  return b.block && !b.block->IsSystemBlock() && (graphic ? b.block->IsGraphicBlock() : b.block->IsTextBlock());
}

// The sizes a touch key or key field text tries, in order.
constexpr const char* kFontSizes[] = {"8x8", "6x8", "8x8", "5x5", "8x16", "16x8", "16x16", "32x32"};

// The first size of the list the terminal accepts; false when none.
bool ChooseFont(TerminalModel* terminal, FontProperty& font) {
  if (!terminal) return false;
  for (const char* size : kFontSizes) {
    font.SetSizeText(size);
    const int code = terminal->ValidateFont(font);
    if (code == 0 || code == 1001) return true;
  }
  return false;
}

// The leaf rectangles of a block's graphic objects (groups expanded).
std::vector<DRect> TakenRects(const DBlock& block) {
  std::vector<DRect> taken;
  block.ForEachChild([&](const DBase& c) {
    if (auto* group = dynamic_cast<const DGrGroup*>(&c)) {
      std::vector<DBase*> leaves;
      group->CollectObjects(leaves);
      for (DBase* leaf : leaves)
        if (auto* o = dynamic_cast<DGrObject*>(leaf)) taken.push_back(o->GetRect());
    } else if (auto* o = dynamic_cast<const DGrObject*>(&c)) {
      taken.push_back(o->GetRect());
    }
  });
  // The overlap test in FreePlace compares Left with Right and Top with Bottom, so it needs
  // rectangles whose corners are in order.
  for (DRect& r : taken) r.Normalize();
  return taken;
}

// The first place of a w x h rectangle that meets no object of the block,
// row by row in steps of 2 inside the screen; false when none is free.
bool FreePlace(const DBlock& block, TerminalModel* terminal, int w, int h, DRect& place) {
  TerminalScreenInfo* screen = terminal ? terminal->GetScreenInfo() : nullptr;
  if (!screen || w <= 0 || h <= 0) return false;
  const int sw = screen->GetWidth(), sh = screen->GetHeight();
  const std::vector<DRect> taken = TakenRects(block);
  for (int y = 0; y + h <= sh; y += 2) {
    for (int x = 0; x + w <= sw;) {
      // Rectangles include their right and bottom edges: w = 8 at x = 0 covers 0 to 7, hence the -
      // 1 here and the <= in the overlap test.
      const DRect r(x, y, x + w - 1, y + h - 1);
      auto hit = std::find_if(taken.begin(), taken.end(), [&](const DRect& o) {
        return r.Left() <= o.Right() && o.Left() <= r.Right() && r.Top() <= o.Bottom() && o.Top() <= r.Bottom();
      });
      if (hit == taken.end()) {
        place = r;
        return true;
      }
      // Jumps past the object that was hit instead of testing every step behind it. With an object
      // covering 0 to 49, a hit at x = 0 goes on at 51. The step is at least 2, so the loop ends.
      x = std::max(x + 2, hit->Right() + 2);
    }
  }
  return false;
}

// The object keeps its own size, and when nothing is free it also keeps its present position.
void PlaceAtFreePlace(DGrObject& object, const DBlock& block, TerminalModel* terminal) {
  DRect r = object.GetRect();
  r.Normalize();
  DRect place;
  if (FreePlace(block, terminal, r.Width(), r.Height(), place)) object.SetRect(place);
}

// The count of stored keys of a list.
int KeyCount(const DKeyContainer* keys) {
  int n = 0;
  // A missing list counts as empty.
  if (keys) keys->ForEachChild([&](const DBase&) { ++n; });
  return n;
}

// Splits a label at white space into lines of at most `limit` characters
// (a longer word is cut every limit characters).
std::vector<std::string> BreakWords(const std::string& label, size_t limit) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < label.size()) {
    while (i < label.size() && std::isspace(static_cast<unsigned char>(label[i]))) ++i;
    size_t j = i;
    while (j < label.size() && !std::isspace(static_cast<unsigned char>(label[j]))) ++j;
    for (size_t k = i; k < j; k += limit) lines.push_back(label.substr(k, std::min(limit, j - k)));
    i = j;
  }
  return lines;
}

}  // namespace

// Turns a drag into one concrete mode and hands it to the matching Make method. The result is 0
// when nothing was done, 1 when an object was added to the source block, and 2 for the key modes,
// whatever MakeFunctionKey answers. A box dragged onto itself is refused in pointer mode, but an
// explicitly chosen mode goes on.
int CViewBlockDiagram::MakeReference(BlockDiagramBox& source, BlockDiagramBox& target, int mode) {
  if (&source == &target && mode == kModePointer) return 0;
  TerminalModel* t = project_->GetTerminal();
  auto codec = [&](int type) { return t && t->GetCodecForType(type); };
  const bool global = &source == layout_->GlobalRoot();
  // Past this point a null source.block means the global root, so the branches below test for it
  // before using the block.
  if (!source.block && !global) return 0;
  if (mode == kModePointer) {
    NumberRange* range = t ? t->GetKeyRange() : nullptr;
    // Stays 0 without a terminal, a key range or codec 8, which rules out function keys in pointer
    // mode.
    const int allowed = range && codec(8) ? range->GetCount() : 0;
    // Pointer mode prefers a key while the list has room: with 16 keys allowed, 15 stored ones
    // still give a key and 16 do not. A block then falls back to a jump, then to a touch key. The
    // global root has no such fallback, and -1 ends in the default case.
    if (global) {
      auto* keys = dynamic_cast<DKeyContainer*>(project_->GetMember(DProject::kKeys));
      mode = keys && KeyCount(keys) < allowed ? kModeGlobalKey : -1;
    } else if (KeyCount(source.block->GetKeys()) < allowed) {
      mode = kModeLocalKey;
    } else if ((IsUserBlock(source, true) && codec(DGrJump::kTypeId)) ||
               (IsUserBlock(source, false) && codec(DTxJump::kTypeId))) {
      mode = kModeJump;
    } else if (IsUserBlock(source, true) && codec(DGrTouchKey::kTypeId)) {
      mode = kModeTouchKey;
    } else {
      return 0;
    }
  }
  switch (mode) {
    case kModeJump:
      return source.block && MakeJump(*source.block, target) ? 1 : 0;
    case kModeLocalKey:
    case kModeGlobalKey:
      // The source box, not the mode, decides which list gets the key: both key modes come here,
      // and a null source selects the project's global keys.
      MakeFunctionKey(global ? nullptr : source.block, target);
      return 2;
    case kModeTouchKey:
      return IsUserBlock(source, true) && MakeTouchKey(*source.block, target) ? 1 : 0;
    default:
      return 0;
  }
}

// The kind of the block picks the jump class, and the terminal must have a codec for that class.
// Only the graphic jump carries a text and a place; the text jump needs no more than the block
// number.
bool CViewBlockDiagram::MakeJump(DBlock& block, BlockDiagramBox& target) {
  TerminalModel* t = project_->GetTerminal();
  const std::string label = target.Label();
  std::unique_ptr<DBase> made;
  if (block.IsGraphicBlock()) {
    if (!t || !t->GetCodecForType(DGrJump::kTypeId)) return false;
    auto jump = std::make_unique<DGrJump>();
    jump->m_BlockNo.Set(target.number);
    jump->m_Positions.Set(static_cast<uint32_t>(label.size()));
    jump->m_Adjust.SetValue(3);
    jump->m_Frame.SetValue(1);
    jump->m_Text.FromString(AnsiToTerminalOem(label));
    // Placed after its fields are set, since the search uses the rectangle the object reports at
    // this moment.
    PlaceAtFreePlace(*jump, block, t);
    made = std::move(jump);
  } else {
    if (!t || !t->GetCodecForType(DTxJump::kTypeId)) return false;
    auto jump = std::make_unique<DTxJump>();
    jump->m_BlockNo.Set(target.number);
    made = std::move(jump);
  }
  // Asked before the object enters the block, so a refusal leaves the block unchanged and the
  // unique_ptr deletes the object.
  if (!ConfirmAddObjectSize(*project_, *made)) return false;
  return block.AddTail(made.release());
}

// Makes sure the target has a display signal, asking the user for one if needed. The box must have
// a block. The signal is tested again after the dialog, because OK alone does not prove that one
// was entered.
bool CViewBlockDiagram::TargetDisplayIO(BlockDiagramBox& target) {
  if (!target.block->IODisplay().IsEmpty()) return true;
  DialogRequest request;
  request.parent = this;
  request.object = target.block;
  return RunDialogOk(kDisplayIODialog, request) && !target.block->IODisplay().IsEmpty();
}

// The dialog edits the choice in place, so key number, key field option and text are read back
// from it afterwards. A null source means the global list, which also selects the other dialog.
bool CViewBlockDiagram::MakeFunctionKey(DBlock* source, BlockDiagramBox& target) {
  FunctionKeyChoice choice;
  choice.source = source;
  choice.target = target.block;
  choice.insertKeyField = layout_->Display().insertKeyField;
  choice.keyFieldText = AnsiToTerminalOem(target.Label());
  DialogRequest request;
  request.parent = this;
  request.object = &choice;
  // Key number 0 means that no key was chosen and is treated like Cancel.
  if (!RunDialogOk(source ? kLocalKeyDialog : kGlobalKeyDialog, request) || choice.key == 0) return false;
  const auto number = static_cast<uint32_t>(choice.key);
  // Key fields belong to a block, so a global key gets none even when the option is on.
  const bool insert = source && choice.insertKeyField;
  const std::string text = choice.keyFieldText;
  DKeyContainer* keys =
      source ? source->GetKeys() : dynamic_cast<DKeyContainer*>(project_->GetMember(DProject::kKeys));
  if (!keys) return false;
  // The key is judged by the rules of the list it goes to.
  DKey key(number);
  // Starts from what the list holds for this number; number and type are then overwritten for the
  // new reference.
  keys->CopyKeyTo(number, key);
  key.No().Set(number);
  key.Type().SetValue(keytype::kBlockJump);
  bool stored = false;
  // Where the list does not accept a block jump, the key refers to the target's display signal
  // instead. If the user supplies none, nothing is stored.
  if (key.Type().IsValidValue(keytype::kBlockJump)) {
    key.BlockNo().Set(target.number);
    stored = keys->SetKey(number, key);
  } else if (TargetDisplayIO(target)) {
    key.Type().SetValue(keytype::kIO);
    key.IO().Assign(target.block->IODisplay());
    stored = keys->SetKey(number, key);
  }
  // A key that is never stored gets no key field either.
  if (stored && insert) WriteKeyField(*source, number, text);
  if (stored && !source) doc_.UpdateAllViews(this, 23, keys->FindKey(number));
  if (stored) doc_.SetModifiedFlag(true);
  return stored;
}

// The font is chosen first because the key's size is computed from it. Key and text are then built
// with absolute coordinates and added to the block as one group.
bool CViewBlockDiagram::MakeTouchKey(DBlock& block, BlockDiagramBox& target) {
  TerminalModel* t = project_->GetTerminal();
  auto text = std::make_unique<DGrStaticText>();
  if (!ChooseFont(t, text->Font())) return false;
  auto key = std::make_unique<DGrTouchKey>();
  if (key->m_Type.IsValidValue(touchkey::kBlockJump)) {
    key->m_Type.SetValue(touchkey::kBlockJump);
    key->m_BlockNo.Set(target.number);
  } else {
    // Leaving here drops the unfinished key and text, and the block is still untouched.
    if (!TargetDisplayIO(target)) return false;
    key->m_Type.SetValue(touchkey::kIO);
    key->m_IO.Assign(target.block->IODisplay());
  }
  const std::string label = target.Label();
  const int cw = static_cast<int>(text->Font().GetWidth()), ch = static_cast<int>(text->Font().GetHeight());
  // Leaves 10 pixels around the text on each side. Five characters in 8x8 give a key of 60 x 28,
  // with the text 10 pixels in from the left and top.
  const int w = static_cast<int>(label.size()) * cw + 20, h = ch + 20;
  DRect place(0, 0, w - 1, h - 1);
  FreePlace(block, t, w, h, place);
  key->SetRect(place);
  text->m_Text.FromString(AnsiToTerminalOem(label));
  const int tw = static_cast<int>(label.size()) * cw;
  text->SetRect(DRect(place.Left() + (w - tw) / 2, place.Top() + (h - ch) / 2, place.Left() + (w - tw) / 2 + tw - 1,
                      place.Top() + (h - ch) / 2 + ch - 1));
  auto group = std::make_unique<DGrGroup>(place.Left(), place.Top(), w, h);
  group->AddMember(key.release());
  group->AddMember(text.release());
  if (!ConfirmAddObjectSize(*project_, *group)) return false;
  return block.AddTail(group.release());
}

// Labels a function key in one of two ways: in the block's key field when the terminal has one for
// this key, otherwise as a drawn group at the key's edge of the screen. The label arrives already
// converted to the terminal's character set.
void CViewBlockDiagram::WriteKeyField(DBlock& block, uint32_t key, const std::string& label) {
  TerminalModel* t = project_->GetTerminal();
  if (!t) return;
  NumberRange* fields = t->GetKeyFieldRange();
  DKeyField* field = block.GetKeyField();
  if (t->GetCodecForType(DKeyField::kTypeId) && field && fields && fields->Contains(static_cast<int>(key))) {
    // Field texts are indexed from 0, key numbers from the range's first: with a first number of
    // 1, key 3 uses index 2.
    const int i = static_cast<int>(key) - fields->GetFirst();
    const std::string& oem = label;
    const size_t width = field->Upper(i).GetMaxLength();
    if (width != 0 && oem.size() > width) {
      // The search includes position width, so a blank just behind a full line still counts. With
      // width 8, "Settings page" splits into "Settings" and "page". Without a usable blank the
      // text is cut hard: "Maintenance" gives "Maintena" and "nce".
      size_t cut = oem.find_last_of(" \t", width);
      // A blank at position 0 is not used, as it would leave the upper line empty.
      const bool blank = cut != std::string::npos && cut > 0;
      if (!blank) cut = width;
      field->Upper(i).FromString(oem.substr(0, cut));
      // Skips the blank at the split. Whatever exceeds one width in the lower line is dropped.
      field->Lower(i).FromString(oem.substr(blank ? cut + 1 : cut, width));
      field->Size().Set(2);
    } else {
      // Also taken when the maximum length is 0, since no split can be computed from it.
      field->Lower(i).FromString(oem);
    }
    return;
  }
  if (!block.IsGraphicBlock()) return;
  KeyRect keyRect;
  int side = 0;
  if (!t->GetFunctionKeyRect(static_cast<int>(key), keyRect, side) || (side != 1 && side != 2)) return;
  // Serves to find an accepted font and its cell size; each text line below is then given the same
  // size.
  auto probe = std::make_unique<DGrStaticText>();
  if (!ChooseFont(t, probe->Font())) return;
  const std::string font = probe->Font().GetSizeText();
  const int cw = static_cast<int>(probe->Font().GetWidth()), ch = static_cast<int>(probe->Font().GetHeight());
  TerminalScreenInfo* screen = t->GetScreenInfo();
  const int sw = screen ? screen->GetWidth() : 0;
  int limit = 1;
  // Finds the most characters per line, up to 30, that leave 30 pixels of the screen free. At 8
  // pixels per character a width of 240 gives 26 and 320 gives 30. Without a fitting value the
  // limit stays 1, which BreakWords needs to advance.
  for (int n = 30; n >= 1; --n)
    if (n * cw <= sw - 30) {
      limit = n;
      break;
    }
  const std::vector<std::string> lines = BreakWords(label, static_cast<size_t>(limit));
  size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  const bool keyBoxes = t->GetCodecForType(DGrKeyBox::kTypeId) != nullptr;
  const int keyWidth = keyRect.right - keyRect.left + 1;
  // Room for the longest line, the key's own width and 20 pixels: 4 characters of 8 pixels and a
  // 30 pixel key give 82.
  int width = static_cast<int>(longest) * cw + keyWidth + 20;
  if (keyBoxes) {
    // A default key box supplies the minimum width.
    DGrKeyBox box;
    DRect r = box.GetRect();
    r.Normalize();
    width = std::max(width, r.Width());
  }
  int left = keyRect.left;
  // Shifts the box left until its right edge is the last screen column. On a 320 wide screen, left
  // 300 with width 82 becomes 238, ending at 319.
  if (left + width - 1 >= sw) left = sw - 1 - (width - 1);
  const DRect rect(left, keyRect.top, left + width - 1, keyRect.bottom);
  auto group = std::make_unique<DGrGroup>(rect.Left(), rect.Top(), rect.Width(), rect.Height());
  char name[32];
  // Key 3 gives "BDiaKFld_F3". The ten fixed characters and the ten digits a 32-bit number can
  // have fit the buffer.
  std::snprintf(name, sizeof name, "BDiaKFld_F%u", key);
  group->Name().FromString(name);
  if (keyBoxes) {
    auto box = std::make_unique<DGrKeyBox>();
    box->SetRect(rect);
    group->AddMember(box.release());
  } else {
    // Without key boxes the frame is drawn from shapes: two nested rectangles and two lines
    // running just inside the inner one's right and bottom edges.
    auto frame = std::make_unique<DGrGroup>(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    frame->AddMember(new DGrRectangle(rect));
    frame->AddMember(new DGrRectangle(DRect(rect.Left() + 2, rect.Top() + 2, rect.Right() - 2, rect.Bottom() - 2)));
    frame->AddMember(new DGrLine(DPoint(rect.Right() - 3, rect.Top() + 3), DPoint(rect.Right() - 3, rect.Bottom() - 3)));
    frame->AddMember(new DGrLine(DPoint(rect.Left() + 3, rect.Bottom() - 3), DPoint(rect.Right() - 3, rect.Bottom() - 3)));
    group->AddMember(frame.release());
  }
  const int n = static_cast<int>(lines.size());
  const int gap = 1;
  const int cx = (rect.Left() + rect.Right()) / 2, cy = (rect.Top() + rect.Bottom()) / 2;
  // Centres the whole stack of lines. For cy = 100 and two lines of height 8, the stack is 17 high
  // and starts at 92; the second line starts at 101.
  int top = cy - (gap * (n - 1) + ch * n) / 2;
  for (const std::string& line : lines) {
    auto text = std::make_unique<DGrStaticText>();
    text->Font().SetSizeText(font);
    text->m_Text.FromString(line);
    const int tw = static_cast<int>(line.size()) * cw;
    text->SetRect(DRect(cx - tw / 2, top, cx - tw / 2 + tw - 1, top + ch - 1));
    group->AddMember(text.release());
    top += ch + gap;
  }
  // A refusal here drops the drawn field alone; MakeFunctionKey has already stored the key.
  if (!ConfirmAddObjectSize(*project_, *group)) return;
  block.AddTail(group.release());
}

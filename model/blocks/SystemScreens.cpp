/*
 * Fills a new system block from the static description of a terminal model's default screen.
 * FillSystemScreen sets the block's own parts first, then has MakeObject build each described
 * object, which in turn uses ApplySettings to set properties by key. Coordinates are worked out
 * against the current screen size, so that size must already be the target terminal's.
 */
#include "model/blocks/SystemScreens.h"

#include <memory>

#include "model/blocks/BlockServices.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DGrObject.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/Key.h"
#include "model/contents/KeyContainer.h"
#include "model/core/ObjectTypeTable.h"

namespace {

// Sets properties by their key text, in the order of the settings. Array elements (index 0 and up)
// are passed over even if their key matches, and a key that matches nothing is dropped without a
// message.
void ApplySettings(DBase& object, std::span<const sysblock::Setting> settings) {
  for (const sysblock::Setting& s : settings) {
    ForEachWalkerEntry(object, [&](PropertyWalkerEntry& e) {
      if (e.arrayIndex >= 0 || std::string_view(e.property->GetKey()) != s.key) return true;
      e.property->FromString(s.value);
      return false;
    });
  }
}

// Answers null when the type id gives no graphic object; whatever the factory made is then deleted
// by its first owner.
std::unique_ptr<DGrObject> MakeObject(const sysblock::Object& o, int32_t width, int32_t height) {
  std::unique_ptr<DBase> made(TypeTableFindFactory(o.typeId));
  auto* object = dynamic_cast<DGrObject*>(made.get());
  if (!object) return nullptr;
  // Ownership moves only after the cast has succeeded, so the object has one owner throughout.
  made.release();
  std::unique_ptr<DGrObject> result(object);
  ApplySettings(*result, o.settings);
  // Only the first point counts for Placing::Position; the other two placings use both.
  const DPoint first(o.left.On(width), o.top.On(height)), second(o.right.On(width), o.bottom.On(height));
  switch (o.placing) {
    case sysblock::Placing::Rect: {
      const DRect r(first, second);
      result->SetRect(r);
      // A panel of its own size takes the rectangle's.
      if (result->HasFixedSize()) {
        // The strings must stay alive during the call below, as the settings hold only pointers
        // into them. Coming after o.settings, these sizes replace any xSize or ySize given there.
        const std::string w = std::to_string(r.Width()), h = std::to_string(r.Height());
        const sysblock::Setting size[] = {{"xSize", w.c_str()}, {"ySize", h.c_str()}};
        ApplySettings(*result, size);
      }
      break;
    }
    case sysblock::Placing::Points:
      result->SetRectFromPoints(first, second);
      break;
    case sysblock::Placing::Position:
      result->SetRowOrX(first.x);
      result->SetColOrY(first.y);
      break;
  }
  return result;
}

}  // namespace

// A block with another number is refused before anything in it changes.
bool FillSystemScreen(DBlock& block, int number, const sysblock::Screen& screen) {
  if (static_cast<int>(block.GetNumber()) != number) return false;
  block.Name().Set(screen.name);
  if (DKeyField* field = block.GetKeyField(); field && !screen.labels.empty()) {
    field->Size().Set(1);
    // Label positions count from 1, the field's from 0: position 1 goes to Lower(0).
    for (const sysblock::Label& label : screen.labels) field->Lower(label.position - 1).Set(label.text);
  }
  if (DKeyContainer* keys = block.GetKeys()) {
    // These keys need only exist; the loop after it also sets an action, and reuses a key already
    // made here.
    for (uint32_t key : screen.createdKeys) keys->GetOrCreateKey(key);
    for (const sysblock::KeyAction& k : screen.keys)
      if (DKey* key = keys->GetOrCreateKey(k.key)) key->Type().SetValue(k.action);
  }
  const int32_t width = CurrentScreenWidth(), height = CurrentScreenHeight();
  // The block takes over each object, in the order of the description; one that could not be made
  // is left out and the rest still go in.
  for (const sysblock::Object& o : screen.objects)
    if (auto object = MakeObject(o, width, height)) block.AddTail(object.release());
  // A negative colour leaves the block's own; 0 is a colour and is set.
  if (screen.bgColor >= 0) block.BgColor().Set(static_cast<uint32_t>(screen.bgColor));
  return true;
}

void InstallSystemScreenFiller() { sysblock::SetFiller(&FillSystemScreen); }

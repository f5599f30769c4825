/*
 * Builds the texts that show a key to the user: a short label from the number alone, and a
 * tab-separated description from the definition. For a block jump the description looks up the
 * target's name in the current block list. The finished text is converted once, as a whole, by
 * TerminalOemToAnsi.
 */
#include "model/contents/KeyDescription.h"

#include <cstdio>
#include <string_view>

#include "model/contents/BlockContainer.h"
#include "model/contents/Key.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/OemText.h"
#include "platform/StringTable.h"

namespace {

// The block's name, or the missing-block text.
std::string BlockNameOf(uint32_t number) {
  DBlockContainer* blocks = GetCurrentBlockContainer();
  DBase* block = blocks ? blocks->FindBlock(number) : nullptr;
  // A missing block list and an unknown number give the same text.
  if (!block) return LoadString(19000);
  std::string name;
  // The walk stops at the first property keyed "Name"; a block without one yields an empty name.
  block->VisitProperties([&](Property& p, const PropertyWalkerEntry&) {
    if (std::string_view(p.GetKey()) != "Name") return DBase::Visit::Next;
    name = p.ToString();
    return DBase::Visit::Stop;
  });
  return name;
}

}  // namespace

int FormatKeyLabel(char* buffer, size_t size, unsigned keyNumber) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "F%u", keyNumber);
  // The copy is cut to fit, but the answer is the full length: key 12 with a 3-byte buffer stores
  // "F1" and returns 3. A null buffer just asks for the length.
  if (buffer && size > 0) std::snprintf(buffer, size, "%s", text);
  return n;
}

std::string FormatKeyDescription(const DKey& key) {
  if (key.IsEmpty()) return {};
  // DKey offers Value() only as a non-const accessor; the key is only read here.
  auto& k = const_cast<DKey&>(key);
  std::string text = k.Type().ToString();
  const int32_t type = k.Type().GetValue();
  if (k.Value().IsActive() && (type == keytype::kIncrement || type == keytype::kDecrement || type == keytype::kSet))
    text += std::to_string(k.Value().Get());
  text += '\t';
  std::string first, second;
  if (type == keytype::kBlockJump) {
    first = std::to_string(k.BlockNo().Get());
    second = BlockNameOf(k.BlockNo().Get());
  } else {
    uint32_t index = 0;
    int32_t datatype = 0;
    // The call fills both columns, address and symbolic name; index and datatype are required
    // outputs that are not used afterwards.
    k.IO().SplitAddress(first, index, datatype, second);
  }
  text += first + '\t' + second;
  return TerminalOemToAnsi(text);
}

#include "codec/CodecFamilies.h"

#include <vector>

#include "codec/blocks/BlockCodecs.h"
#include "codec/framework/SecurityLevelRules.h"
#include "codec/lists/ListCodecs.h"
#include "codec/lists/TimeChannelCodec.h"
#include "codec/objects/InstrumentCodecs.h"
#include "codec/objects/ControlCodecs.h"
#include "codec/objects/ObjectCodecFamilies.h"
#include "codec/objects/TextFieldRules.h"

namespace {

// A family joins this list when its codec is built; until then its getters
// answer null and the object kind is unsupported on the models that use it.
constexpr BuiltCodecFamily kBuilt[] = {
    {"SecurityLevelRulesR100V4", &MakeSecurityLevelRulesR100V4},
};

// The families of each codec folder, after the framework's own.
std::span<const BuiltCodecFamily> (*const kFolders[])() = {
    &BlockCodecFamilies,
    &KeyCodecFamilies,
    &LEDCodecFamilies,
    &KeyFieldCodecFamilies,
    &AlarmCodecFamilies,
    &PasswordCodecFamilies,
    &TextLibraryCodecFamilies,
    &SymbolCodecFamilies,
    &TimeChannelCodecFamilies,
    &InstrumentCodecFamilies,
    &ControlCodecFamilies,
    &TextFieldCodecFamilies,
    &ShapeFillAndTextObjectCodecFamilies,
};

}  // namespace

std::span<const BuiltCodecFamily> GetBuiltCodecFamilies() {
  static const std::vector<BuiltCodecFamily> all = [] {
    std::vector<BuiltCodecFamily> families(std::begin(kBuilt), std::end(kBuilt));
    for (auto folder : kFolders)
      for (const BuiltCodecFamily& family : folder()) families.push_back(family);
    return families;
  }();
  return all;
}

void RegisterCodecFamilies() {
  for (const BuiltCodecFamily& built : GetBuiltCodecFamilies()) RegisterCodecFamily(built.family, built.factory);
}

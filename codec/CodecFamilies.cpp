#include "codec/CodecFamilies.h"

#include "codec/framework/SecurityLevelRules.h"

namespace {

// A family joins this list when its codec is built; until then its getters
// answer null and the object kind is unsupported on the models that use it.
constexpr BuiltCodecFamily kBuilt[] = {
    {"SecurityLevelRulesR100V4", &MakeSecurityLevelRulesR100V4},
};

}  // namespace

std::span<const BuiltCodecFamily> GetBuiltCodecFamilies() { return kBuilt; }

void RegisterCodecFamilies() {
  for (const BuiltCodecFamily& built : kBuilt) RegisterCodecFamily(built.family, built.factory);
}

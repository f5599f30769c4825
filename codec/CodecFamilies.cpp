#include "codec/CodecFamilies.h"

#include <vector>

#include "codec/framework/SecurityLevelRules.h"
#include "codec/setup/SetupCodecSupport.h"

namespace {

// A family joins this list when its codec is built; until then its getters
// answer null and the object kind is unsupported on the models that use it.
constexpr BuiltCodecFamily kBuilt[] = {
    {"SecurityLevelRulesR100V4", &MakeSecurityLevelRulesR100V4},
};

}  // namespace

std::span<const BuiltCodecFamily> GetBuiltCodecFamilies() {
  static const std::vector<BuiltCodecFamily> families = [] {
    std::vector<BuiltCodecFamily> all(std::begin(kBuilt), std::end(kBuilt));
    for (std::span<const BuiltCodecFamily> more : {GetSetupCodecFamilies()}) all.insert(all.end(), more.begin(), more.end());
    return all;
  }();
  return families;
}

void RegisterCodecFamilies() {
  for (const BuiltCodecFamily& built : GetBuiltCodecFamilies()) RegisterCodecFamily(built.family, built.factory);
}

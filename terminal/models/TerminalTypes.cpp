// Terminal types: the table of type keys and older display names, the two
// admission gates, and the factory from type numbers to model classes.

#include <iterator>

#include "platform/CRuntime.h"
#include "platform/Profile.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ModelValues.h"

namespace {

// One number can stand in several rows: FindTerminalTypeByName accepts each of its texts, while
// GetTerminalTypeKey hands back just the first, so a further display name goes below the key.
struct TypeKeyRow {
  int typeNumber;
  const char* text;
};

// Searched from the first row; the first row of a number gives its key. The
// double blanks inside some older display names are part of the names.
constexpr TypeKeyRow kTypeKeys[] = {
    // The older family.
    {1, "QOV10"}, {2, "QOV10_21X"}, {3, "QOV12"}, {4, "QOV40"}, {5, "QOV50_230"}, {6, "QOV50_300"},
    {7, "QOV90_100"}, {8, "QOV90_110"},
    // The R-series.
    {9, "QOVR50_100"}, {10, "QOVR100_400"}, {11, "QOVR150_400"}, {12, "QOVR200_100"}, {13, "QOVR200_400"},
    {14, "QOVR300_100"}, {15, "QOVR300_110"}, {16, "QOVR300_400"}, {17, "QOVR600_400"}, {18, "QOVR700_100"},
    {19, "QOVR700_110"}, {20, "QOVR700_120"}, {21, "QOVR700_120z"}, {22, "QOVR700_200"}, {23, "QOVR700_400"},
    {24, "QOVR710_100"}, {24, "QOVR710_110"}, {25, "QOVR710_120"}, {26, "QOVR710_200"}, {27, "QOVR710_400"},
    {28, "QOVR900_100"}, {29, "QOVR900_400"}, {30, "QOVR900_410"}, {33, "QOVR900_VT"}, {31, "QOVR910_400"},
    {28, "PNL900_100"}, {34, "QOVR300_500"}, {35, "QOVR600_500"}, {36, "QOVR700_500"}, {37, "QOVR710_500"},
    {38, "QOVR900_500"}, {40, "QOVR900_VT_500"}, {39, "QOVR910_500"},
    // Further keys.
    {41, "TALVIK-2000"}, {41, "QOVR700_121p"},
    // The second brand.
    {42, "KELVRA5_100"}, {43, "KELVRA10_200"}, {44, "KELVRA20_100"}, {45, "KELVRA20_200"},
    {46, "KELVRA30_100"}, {47, "KELVRA30_200"}, {48, "KELVRA60_200"}, {49, "KELVRA70_200"},
    {50, "KELVRA71_200"}, {51, "KELVRA90_200"}, {52, "KELVRA91_200"}, {53, "KELVRA30_300"},
    {54, "KELVRA60_300"}, {55, "KELVRA70_300"}, {56, "KELVRA71_300"}, {57, "KELVRA90_300"},
    {58, "KELVRA91_300"},
    // Older display names.
    {1, "QOV 10"}, {1, "QOV 10 2.0x"}, {1, "KVX-10"}, {1, "KVX-10 2.0x"}, {2, "QOV 10 2.1x"},
    {2, "QOV 10 4k"}, {2, "KVX-10 2.1x"}, {2, "KVX-10 4k"}, {3, "QOV 12"}, {3, "KVX-12"}, {4, "QOV 40+"},
    {4, "KVX-100"}, {4, "(KVX-100)"}, {5, "QOV 200C 2.4"}, {5, "KVX-2000C 2.4"}, {5, "QOV 50  2.0"},
    {5, "QOV 50/200 2.x"}, {5, "QOV-50  2.0"}, {5, "KVX-250  2.0"}, {5, "KVX-250/2000  2.x"},
    {6, "QOV 50/200 3.x"}, {6, "KVX-250/2000  3.x"},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(std::size(kTypeKeys) == 82);

// The factory's table: the class of each type number that has a model.
struct FactoryRow {
  int typeNumber;
  ModelId model;
};
// Numbers 32 and 41 to 58 have no row here, so "KELVRA5_100" is found as 42 but
// CreateTerminalModel(42) gives null.
constexpr FactoryRow kFactory[] = {
    {1, ModelId::QOV10},       {2, ModelId::QOV10_21X},  {3, ModelId::QOV12},       {4, ModelId::QOV40},
    {5, ModelId::QOV50_230},   {6, ModelId::QOV50_300},  {7, ModelId::QOV90_100},   {8, ModelId::QOV90_110},
    {9, ModelId::R50V1},       {10, ModelId::R100V4},    {11, ModelId::R150V4},     {12, ModelId::R200V1},
    {13, ModelId::R200V4},     {14, ModelId::R300V1},    {15, ModelId::R300V1_10},  {16, ModelId::R300V4},
    {17, ModelId::R600V4},     {18, ModelId::R700V1},    {19, ModelId::R700V1_10},  {20, ModelId::R700V1_20},
    {21, ModelId::R700V1_20z}, {22, ModelId::R700V2},    {23, ModelId::R700V4},     {24, ModelId::R710V1_10},
    {25, ModelId::R710V1_20},  {26, ModelId::R710V2},    {27, ModelId::R710V4},     {28, ModelId::R900V1},
    {29, ModelId::R900V4},     {30, ModelId::R900V4_10}, {31, ModelId::R910V4},     {33, ModelId::R900VT},
    {34, ModelId::R300V5},     {35, ModelId::R600V5},    {36, ModelId::R700V5},     {37, ModelId::R710V5},
    {38, ModelId::R900V5},     {39, ModelId::R910V5},    {40, ModelId::R900VTV5},
};

constexpr int kGatedByA = 21;
constexpr int kGatedByB = 11;

// Both gates start closed and stay so until LoadFromProfile or a setter opens them.
bool g_gateA = false;
bool g_gateB = false;

// Numbers other than the two gated ones pass, even ones in neither table, so true does not mean
// that the type exists.
bool Admitted(int typeNumber) {
  if (typeNumber == kGatedByA) return g_gateA;
  if (typeNumber == kGatedByB) return g_gateB;
  return true;
}

}  // namespace

bool TerminalTypeGate::IsGateA() { return g_gateA; }
bool TerminalTypeGate::IsGateB() { return g_gateB; }
// The setters change the value in memory alone; a later LoadFromProfile overwrites it.
void TerminalTypeGate::SetGateA(bool open) { g_gateA = open; }
void TerminalTypeGate::SetGateB(bool open) { g_gateB = open; }

void TerminalTypeGate::LoadFromProfile() {
  const Profile& profile = Profile::App();
  // The match is exact in case: "yes" or "YES" leaves the gate closed.
  g_gateA = profile.GetProfileString("General", "R700_120z", "No") == "Yes";
  g_gateB = profile.GetProfileString("General", "R150_400", "No") == "Yes";
}

// The whole name must match, case aside: "qov 10 4K" gives 2. The rows of a closed gate are
// skipped, so their names give 0 just like unknown ones.
int FindTerminalTypeByName(std::string_view name) {
  for (const TypeKeyRow& row : kTypeKeys)
    if (Admitted(row.typeNumber) && crt::EqualsNoCase(name, row.text)) return row.typeNumber;
  // Neither table uses 0, so CreateTerminalModel turns it into null.
  return 0;
}

// The gates play no part here: 21 gives "QOVR700_120z" even while its gate is closed.
std::string GetTerminalTypeKey(int typeNumber) {
  for (const TypeKeyRow& row : kTypeKeys)
    if (row.typeNumber == typeNumber) return row.text;
  // An unknown number takes the key of type 14, "QOVR300_100". The call goes one level deep
  // because 14 has a row; without that row it would never end.
  return GetTerminalTypeKey(14);
}

// Null means either a closed gate or a number without a model, and the caller cannot tell which.
// The model belongs to the caller.
std::unique_ptr<TerminalModel> CreateTerminalModel(int typeNumber) {
  if (!Admitted(typeNumber)) return nullptr;
  for (const FactoryRow& row : kFactory)
    if (row.typeNumber == typeNumber) return CreateModelOfClass(row.model);
  return nullptr;
}

std::unique_ptr<TerminalModel> CreateTerminalModelByName(std::string_view name) {
  return CreateTerminalModel(FindTerminalTypeByName(name));
}

// Read from the profile at each call, unlike the gates, which hold the value last loaded or set.
// Only capital "YES" counts.
bool R100SupportsAlarm() {
  return Profile::App().GetProfileString("General", "R100 Support Alarm") == "YES";
}

/*
 * Names a driver by library, protocol and model, and translates between these names and the
 * numeric codes of the legacy table. The constructors that take codes search the table through
 * FromCodes and fill in the names; the GetLegacy methods go the other way, from names to codes.
 * Names that come in through the first constructor, assignment or LoadDefault pass through
 * MapLegacyDriverName, so a replaced library name is exchanged before any lookup. The free
 * functions at the end turn legacy codes or model names into an identity and hand it to
 * LoadDriverByIdentity. Searches stop at the first match, so the order of rows and entries
 * matters.
 */
#include "drivers/host/DPLCDriver.h"
#include "drivers/host/DriverList.h"
#include "platform/CRuntime.h"
#include "platform/Profile.h"

namespace {

// ---- The legacy controller table ----

struct LegacyModel {
  // Column 0 is matched by FindByNames and given out by FromCodes; the other columns serve
  // FindLegacyModelCode only. Unused columns hold "" and not null, because that search
  // dereferences each one.
  const char* names[4];  // [0]: the name the driver library uses
  int32_t code;
  // Separates entries that share a code, as 36 with 0 for English and 36 with 1 for German.
  int16_t variant;
  const char* variantText;
};

// Joins a driver and protocol to a model list and two link codes. Rows may share a list: kListH
// serves three, told apart by the codes 0/0, 1/0 and 0/1.
struct LegacyRow {
  const char* driver;
  const char* protocol;
  const LegacyModel* models;
  size_t count;
  int32_t linkCodeA;
  int32_t linkCodeB;
};

// The codes have gaps, so an entry is found by its code and never by its position.
constexpr LegacyModel kListH[] = {
    {{"PaldorH", "Paldor_H", "HSERIES", "H0J2"}, 1, 0, ""},
    {{"PaldorH1N", "Paldor_H1N", "HSERIES", "H1"}, 2, 0, ""},
    {{"PaldorH2N", "Paldor_H2N", "H2", "H2/S"}, 3, 0, ""},
    {{"PaldorH3N", "Paldor_H3N", "H3", ""}, 4, 0, ""},
    {{"PaldorH1S", "Paldor_H1S", "H1S", ""}, 6, 0, ""},
    {{"PaldorH1SS1", "Paldor_H1SS1", "H1S-S1", ""}, 7, 0, ""},
    {{"PaldorH2S", "Paldor_H2S", "H2S", ""}, 8, 0, ""},
    {{"PaldorH2A", "Paldor_H2A", "H2A", "H2A/S"}, 10, 0, ""},
    {{"PaldorH2AS1", "Paldor_H2AS1", "H2A-S1", ""}, 11, 0, ""},
    {{"PaldorH3A", "Paldor_H3A", "H3A", ""}, 12, 0, ""},
    {{"PaldorH2AS", "Paldor_H2AS", "H2AS", ""}, 14, 0, ""},
    {{"PaldorH2C", "Paldor_H2C", "H2C", ""}, 16, 0, ""},
    {{"PaldorH3H", "Paldor_H3H", "", ""}, 18, 0, ""},
    {{"PaldorH3M", "Paldor_H3M", "", ""}, 19, 0, ""},
};

constexpr LegacyModel kListKZ[] = {
    {{"PaldorKZ0", "Paldor_KZ0", "KZ0", ""}, 20, 0, ""},
    {{"Paldor_KZ0n", "KZ0N", "", ""}, 23, 0, ""},
    {{"PaldorKZ2", "Paldor_KZ2", "KZ", "KZ2"}, 21, 0, ""},
    {{"Paldor_KZ2C", "", "", ""}, 24, 0, ""},
    {{"KZ2n", "", "", ""}, 25, 0, ""},
    {{"PaldorKZn", "Paldor_KZn", "KZSERIES", ""}, 22, 0, ""},
};

constexpr LegacyModel kListW[] = {{{"PALDOR_WnH", "", "", ""}, 35, 0, ""}};

constexpr LegacyModel kListS5PG[] = {
    {{"S5PG_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5PG_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};

// Same codes and variants as kListS5PG; only linkCodeB of the row, 1 here and 0 there, decides
// between the two drivers.
constexpr LegacyModel kListS5DP[] = {
    {{"S5DP_ENG", "SIMATIC_S5", "", ""}, 36, 0, "English"},
    {{"S5DP_GER", "SIMATIC_S5", "", ""}, 36, 1, "German"},
};

constexpr LegacyModel kListS7[] = {
    {{"S7_SIMATIC_ENG", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 0, "IEC"},
    {{"S7_SIMATIC_GER", "S7_SIMATIC", "SIMATIC_S7", ""}, 37, 1, "SIMATIC"},
};

// Both entries carry code 38 and variant 0, so a lookup by codes gives the first one, MicroLogix.
// By name they remain distinct.
constexpr LegacyModel kListDF1[] = {
    {{"MicroLogix", "AllenBradley", "", ""}, 38, 0, ""},
    {{"SLC", "AllenBradley", "", ""}, 38, 0, ""},
};

// Takes the array by reference, so passing a mere pointer does not compile instead of giving a
// wrong count.
template <size_t N>
constexpr size_t Count(const LegacyModel (&)[N]) {
  return N;
}

// The driver s7_dp_drv has two rows, so link codes 0/1 and 0/0 both lead to it. A lookup by names
// stops at the first of them and reports linkCodeB as 1.
constexpr LegacyRow kLegacyRows[] = {
    {"paldor_hcpu_drv", "Paldor H CPU", kListH, Count(kListH), 0, 0},
    {"paldor_z24_drv", "Paldor H Z24", kListH, Count(kListH), 1, 0},
    {"paldor_hdp_drv", "Paldor H DP", kListH, Count(kListH), 0, 1},
    {"paldor_kzcpu_drv", "Paldor KZ CPU", kListKZ, Count(kListKZ), 0, 0},
    {"paldor_wcpu_drv", "Paldor W CPU", kListW, Count(kListW), 0, 0},
    {"s5_pg_drv", "SIS5PG", kListS5PG, Count(kListS5PG), 0, 0},
    {"s5_dp_drv", "SIS5DP", kListS5DP, Count(kListS5DP), 0, 1},
    {"s7_dp_drv", "SIS7DP", kListS7, Count(kListS7), 0, 1},
    {"s7_dp_drv", "SIS7DP", kListS7, Count(kListS7), 0, 0},
    {"df1_drv", "Allen Bradley DF1", kListDF1, Count(kListDF1), 0, 0},
};

// The all-in-one libraries of earlier program generations and the libraries
// that replaced them. A protocol that the new library names differently is
// renamed too: "Paldor H PB" is "Paldor H DP" in paldor_hdp_drv, and a
// project that kept the old name would never find its driver.
struct LegacyDriverName {
  const char* driver;
  const char* protocol;
  const char* newDriver;
  const char* newProtocol;  // null: unchanged
};

// One old library served several protocols, so the driver name alone does not decide the
// replacement; the protocol is needed too.
constexpr LegacyDriverName kLegacyDrivers[] = {
    {"paldor_legacy_drv", "Paldor H CPU", "paldor_hcpu_drv", nullptr},
    {"paldor_legacy_drv", "Paldor KZ CPU", "paldor_kzcpu_drv", nullptr},
    {"paldor_legacy_drv", "Paldor H Z24", "paldor_z24_drv", nullptr},
    {"paldor_legacy_drv", "Paldor H PB", "paldor_hdp_drv", "Paldor H DP"},
    {"simatic_legacy_drv", "SIS5PG", "s5_pg_drv", nullptr},
    {"simatic_legacy_drv", "SIS5DP", "s5_dp_drv", nullptr},
    {"simatic_legacy_drv", "SIS7MPI", "s7_mpi_drv", nullptr},
    {"simatic_legacy_drv", "SIS7DP", "s7_dp_drv", nullptr},
    {"ab_legacy_drv", "Allen Bradley DF1", "df1_drv", nullptr},
};

bool RowMatchesNames(const LegacyRow& row, const std::string& driver, const std::string& protocol) {
  return crt::EqualsNoCase(row.driver, driver) && crt::EqualsNoCase(row.protocol, protocol);
}

// The first entry, over the rows with the identity's driver and protocol,
// whose first name column is the identity's model.
const LegacyModel* FindByNames(const std::string& driver, const std::string& protocol,
                               const std::string& model) {
  for (const LegacyRow& row : kLegacyRows) {
    if (!RowMatchesNames(row, driver, protocol)) continue;
    for (size_t i = 0; i < row.count; ++i)
      if (crt::EqualsNoCase(row.models[i].names[0], model)) return &row.models[i];
  }
  return nullptr;
}

const LegacyRow* FindRowByNames(const std::string& driver, const std::string& protocol) {
  for (const LegacyRow& row : kLegacyRows)
    if (RowMatchesNames(row, driver, protocol)) return &row;
  return nullptr;
}

// Leaves the three strings untouched when nothing matches. Several rows can share link codes, so
// the search goes on past a row without the model: for code 37, variant 1 and link codes 0/1 it
// passes paldor_hdp_drv and s5_dp_drv and ends at S7_SIMATIC_GER in s7_dp_drv.
template <class Match>
void FromCodes(int32_t a, int32_t b, Match match, std::string& driver, std::string& protocol,
               std::string& model) {
  for (const LegacyRow& row : kLegacyRows) {
    if (row.linkCodeA != a || row.linkCodeB != b) continue;
    for (size_t i = 0; i < row.count; ++i) {
      if (match(row.models[i])) {
        driver = row.driver;
        protocol = row.protocol;
        model = row.models[i].names[0];
        return;
      }
    }
  }
}

constexpr const char* kSection = "General";
constexpr const char* kKeyDriver = "DefaultPLCDriverName";
constexpr const char* kKeyProtocol = "DefaultPLCProtocol";
constexpr const char* kKeyModel = "DefaultPLCModel";

}  // namespace

DriverIdentity::DriverIdentity(std::string driver, std::string protocol, std::string model)
    : driver_(std::move(driver)), protocol_(std::move(protocol)), model_(std::move(model)) {
  MapLegacyDriverName();
}

// Without a match the names stay empty, which IsInstalled answers with 0. No mapping follows,
// since the table rows already hold the new library names.
DriverIdentity::DriverIdentity(int32_t modelCode, int16_t variant, int32_t linkCodeA,
                               int32_t linkCodeB) {
  FromCodes(linkCodeA, linkCodeB,
            [&](const LegacyModel& m) { return m.code == modelCode && m.variant == variant; },
            driver_, protocol_, model_);
}

// The text must match even where the table has none: a model with an empty variantText is found
// only by an empty text. Code 36 with "german" and link codes 0/0 gives S5PG_GER.
DriverIdentity::DriverIdentity(int32_t modelCode, const std::string& variantText,
                               int32_t linkCodeA, int32_t linkCodeB) {
  FromCodes(linkCodeA, linkCodeB,
            [&](const LegacyModel& m) {
              return m.code == modelCode && crt::EqualsNoCase(m.variantText, variantText);
            },
            driver_, protocol_, model_);
}

DriverIdentity& DriverIdentity::operator=(const DriverIdentity& other) {
  if (this != &other) {
    driver_ = other.driver_;
    protocol_ = other.protocol_;
    model_ = other.model_;
    MapLegacyDriverName();
  }
  return *this;
}

// Compares with regard to case, unlike the table lookups, so two identities that find the same
// table entry can still be unequal.
bool DriverIdentity::operator==(const DriverIdentity& other) const {
  return driver_ == other.driver_ && protocol_ == other.protocol_ && model_ == other.model_;
}

void DriverIdentity::SaveAsDefault() const {
  Profile& profile = Profile::App();
  // Lives until the end of the function and so spans all three writes.
  IniFile::Batch batch(profile.File());
  profile.WriteProfileString(kSection, kKeyDriver, driver_);
  profile.WriteProfileString(kSection, kKeyProtocol, protocol_);
  profile.WriteProfileString(kSection, kKeyModel, model_);
}

void DriverIdentity::LoadDefault() {
  const Profile& profile = Profile::App();
  driver_ = profile.GetProfileString(kSection, kKeyDriver);
  protocol_ = profile.GetProfileString(kSection, kKeyProtocol);
  model_ = profile.GetProfileString(kSection, kKeyModel);
  // Stored settings may still name a replaced library. The new name is set in memory only and
  // reaches the profile with the next SaveAsDefault.
  MapLegacyDriverName();
}

// Answers by really trying to load the driver, with terminal type 0, so each call with complete
// names costs a load attempt.
int32_t DriverIdentity::IsInstalled() const {
  if (driver_.empty() || protocol_.empty() || model_.empty()) return 0;
  return LoadDriverByIdentity(*this, 0) ? 1 : 0;
}

// No table entry has code 0, so 0 clearly means that the names are not in the table, as for
// s7_mpi_drv with SIS7MPI.
int32_t DriverIdentity::GetLegacyModelCode() const {
  const LegacyModel* m = FindByNames(driver_, protocol_, model_);
  return m ? m->code : 0;
}

// Here 0 is also a real variant; GetLegacyModelCode tells whether the model was found at all.
int16_t DriverIdentity::GetLegacyModelSubCode() const {
  const LegacyModel* m = FindByNames(driver_, protocol_, model_);
  return m ? m->variant : 0;
}

std::string DriverIdentity::GetLegacyModelText() const {
  const LegacyModel* m = FindByNames(driver_, protocol_, model_);
  return m ? m->variantText : "";
}

// Gives the table's spelling, so a model held as "paldorh" comes back as "PaldorH".
std::string DriverIdentity::GetLegacyModelName() const {
  const LegacyModel* m = FindByNames(driver_, protocol_, model_);
  return m ? m->names[0] : "";
}

// 0 stands both for a row with that link code and for no row. The model plays no part in the
// search.
int32_t DriverIdentity::GetLegacyProtocolCode() const {
  const LegacyRow* row = FindRowByNames(driver_, protocol_);
  return row ? row->linkCodeA : 0;
}

int32_t DriverIdentity::GetLegacyProtocolFlags() const {
  const LegacyRow* row = FindRowByNames(driver_, protocol_);
  return row ? row->linkCodeB : 0;
}

// The driver is compared without regard to case, the protocol exactly. For example,
// paldor_legacy_drv with "Paldor H PB" becomes paldor_hdp_drv with "Paldor H DP". No new name
// appears among the old ones, so one pass is enough and a repeated call changes nothing; pairs not
// listed stay as they are.
void DriverIdentity::MapLegacyDriverName() {
  for (const LegacyDriverName& m : kLegacyDrivers) {
    if (crt::EqualsNoCase(m.driver, driver_) && protocol_ == m.protocol) {
      driver_ = m.newDriver;
      if (m.newProtocol) protocol_ = m.newProtocol;
      return;
    }
  }
}

// Searches all four columns over all rows and takes the first hit, so the shared name "HSERIES"
// gives 1, the code of PaldorH. Blank columns are skipped; otherwise an empty name would match the
// blank one of PaldorH3N and give 4 instead of 0.
int32_t FindLegacyModelCode(const std::string& name) {
  for (const LegacyRow& row : kLegacyRows)
    for (size_t i = 0; i < row.count; ++i)
      for (const char* column : row.models[i].names)
        if (*column && crt::EqualsNoCase(column, name)) return row.models[i].code;
  return 0;
}

std::unique_ptr<DPLCDriver> LoadDriverByLegacyCodes(int32_t modelCode, int16_t variant,
                                                    int32_t linkCodeA, int32_t linkCodeB,
                                                    int32_t terminalType) {
  return LoadDriverByIdentity(DriverIdentity(modelCode, variant, linkCodeA, linkCodeB), terminalType);
}

// An unknown name becomes code 0, which matches no entry, so LoadDriverByIdentity then receives an
// identity with empty names.
std::unique_ptr<DPLCDriver> LoadDriverByLegacyModelName(const std::string& name, int16_t variant,
                                                        int32_t linkCodeA, int32_t linkCodeB,
                                                        int32_t terminalType) {
  return LoadDriverByLegacyCodes(FindLegacyModelCode(name), variant, linkCodeA, linkCodeB,
                                 terminalType);
}

std::unique_ptr<DPLCDriver> LoadDriverByLegacyCodeAndText(int32_t modelCode,
                                                          const std::string& variantText,
                                                          int32_t linkCodeA, int32_t linkCodeB,
                                                          int32_t terminalType) {
  return LoadDriverByIdentity(DriverIdentity(modelCode, variantText, linkCodeA, linkCodeB),
                              terminalType);
}

// The name yields only the code; text and link codes pick the entry. "SIMATIC_S5" gives 36, and
// with "German" and link codes 0/1 that leads to S5DP_GER in s5_dp_drv.
std::unique_ptr<DPLCDriver> LoadDriverByLegacyModelNameAndText(const std::string& name,
                                                               const std::string& variantText,
                                                               int32_t linkCodeA,
                                                               int32_t linkCodeB,
                                                               int32_t terminalType) {
  return LoadDriverByLegacyCodeAndText(FindLegacyModelCode(name), variantText, linkCodeA,
                                       linkCodeB, terminalType);
}

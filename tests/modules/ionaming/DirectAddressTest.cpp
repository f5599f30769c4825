/*
 * Runs literal inputs through the address functions and compares what comes back; no state passes
 * from one row to the next. Conversion rewrites an IEC address into the notation of the device,
 * the kind index ranks an address in that notation by its leading letters, and the comparison
 * sorts by that rank first and by device number second. Conversion takes its flavour from a
 * protocol name, while ranking and comparing are given the flavour directly, so both flavours can
 * be tried on the same text.
 */
#include "modules/ionaming/DirectAddress.h"

#include <gtest/gtest.h>

namespace {

using ionaming::AddressFlavour;
using ionaming::Conversion;

constexpr const char* kHex = "Paldor H";
constexpr const char* kOctal = "Paldor KZ CPU";
// This protocol name is matched without regard to case and may be followed by more text, as the
// "mewtocol-com master" row shows, but a shortened name falls back to the Paldor notation.
constexpr const char* kMew = "MEWTOCOL-COM";

// For a conversion that is not recognised, device has to repeat iec, because the address must then
// come back unchanged; for an emptied one it is the empty string.
struct ConversionCase {
  const char* protocol;
  const char* iec;
  const char* device;  // the address afterwards
  Conversion result;
};

TEST(DirectAddressTest, ConvertsIecAddressesToDeviceNotation) {
  const Conversion ok = Conversion::Converted, no = Conversion::NotRecognised, empty = Conversion::Emptied;
  // IEC numbers are decimal. %IX20 becomes X14 in hexadecimal (20 = 16 + 4) and X24 in octal (20 =
  // 2 * 8 + 4). Data registers stay decimal but their bit is one hexadecimal digit, so %MW0.20.12
  // is D20.C. Without a size letter the first digit is the area: %M120 is area 1, number 20, hence
  // W14. In MEWTOCOL a missing bit counts as 0, giving X200 for %IX20, and word 0 is left out,
  // giving XA for %IX0.10.
  const ConversionCase cases[] = {
      // Inputs and outputs: hexadecimal with most protocols, octal with the KZ CPU.
      {kHex, "%IX20", "X14", ok},       {kOctal, "%IX20", "X24", ok},     {kHex, "%IX31", "X1F", ok},
      {kOctal, "%IX31", "X37", ok},     {kHex, "%QX5", "Y5", ok},         {"", "%IX", "X0", ok},
      {kOctal, "%QX8", "Y10", ok},      {kOctal, "%MW2.20", "R20", ok},
      // Data registers, bits of data registers, word and bit devices.
      {kHex, "%MX0.100.3", "D100.3", ok}, {kHex, "%MW0.20.12", "D20.C", ok}, {kHex, "%MD0.7", "D7", ok},
      {kHex, "%MX0.5", "M5", ok},       {kHex, "%MW1.20", "W14", ok},     {kHex, "%MX1.16", "B10", ok},
      {kHex, "%MX10.5", "SM5", ok},     {kHex, "%MX11.31", "SB1F", ok},   {kHex, "%MW10.7", "SD7", ok},
      {kHex, "%MW11.20", "SW14", ok},   {kHex, "%MD11.20", "SW14", ok},
      {kHex, "%MX2.10", "S10", ok},     {kHex, "%MX3.5", "T5", ok},       {kHex, "%MX4.5", "C5", ok},
      {kHex, "%MX5.6", "T6", ok},       {kHex, "%MX6.6", "C6", ok},       {kHex, "%MX7.1", "F1", ok},
      {kHex, "%MX8.2", "L2", ok},       {kHex, "%MW2.100", "R100", ok},   {kHex, "%MW3.1", "T1", ok},
      {kHex, "%MW4.1", "C1", ok},       {kHex, "%MW5.9", "A9", ok},       {kHex, "%MD6.9", "V9", ok},
      {kHex, "%MW7.3", "Z3", ok},       {kHex, "%M012", "D12", ok},       {kHex, "%M120", "W14", ok},
      {kHex, "%M520", "A20", ok},       {kHex, "%M63", "V3", ok},         {kHex, "%M77", "Z7", ok},
      {kHex, "%M0.5", "D0.5", ok},
      // Malformed forms empty the address; unknown forms stay as written.
      {kHex, "%MX12", "", empty},       {kHex, "%MX1x", "", empty},       {kHex, "%MW13.1", "", empty},
      {kHex, "%MD1", "", empty},        {kHex, "%QW5", "%QW5", no},       {kHex, "%MX9.1", "%MX9.1", no},
      {kHex, "%MW8.1", "%MW8.1", no},   {kHex, "%M2", "%M2", no},         {kHex, "%M8", "%M8", no},
      {kHex, "%KX1", "%KX1", no},       {kHex, "%ix1", "%ix1", no},
      // MEWTOCOL: bit devices with their bit number as one hexadecimal digit.
      {kMew, "%IX20", "X200", ok},      {kMew, "%IX3.5", "X35", ok},      {kMew, "%IX0.10", "XA", ok},
      {kMew, "%QX2.15", "Y2F", ok},     {kMew, "%MX0.20.11", "R20B", ok}, {kMew, "%MX7.3.2", "L32", ok},
      {kMew, "%MX1.5", "T5", ok},       {kMew, "%MX2.6", "C6", ok},       {kMew, "%IW12", "WX12", ok},
      {kMew, "%ID4", "DWX4", ok},       {kMew, "%QW1", "WY1", ok},        {kMew, "%QD4", "DWY4", ok},
      {kMew, "%MW0.3", "WR3", ok},      {kMew, "%MW3.1", "SV1", ok},      {kMew, "%MW4.1", "EV1", ok},
      {kMew, "%MW5.100", "DT100", ok},  {kMew, "%MW7.2", "WL2", ok},      {kMew, "%MW8.7", "Ld7", ok},
      {kMew, "%MW9.1", "FL1", ok},      {kMew, "%MD0.2", "DWR2", ok},     {kMew, "%MD3.2", "DSV2", ok},
      {kMew, "%MD4.2", "DEV2", ok},     {kMew, "%MD5.2", "DDT2", ok},     {kMew, "%MD7.2", "DWL2", ok},
      {kMew, "%MD8.2", "DLd2", ok},     {kMew, "%MD9.2", "DFL2", ok},     {"mewtocol-com master", "%IW1", "WX1", ok},
      {kMew, "%MW6.1", "%MW6.1", no},   {kMew, "%IB3", "%IB3", no},       {kMew, "%MX3.1", "%MX3.1", no},
      {"MEWTOCOL", "%IW1", "%IW1", no},  // too short a name for the MEWTOCOL flavour: Paldor
  };
  for (const ConversionCase& c : cases) {
    // The conversion works in place, so it gets a copy and the row's own text remains for the
    // failure message.
    std::string address = c.iec;
    EXPECT_EQ(ionaming::ConvertDirectAddress(address, c.protocol), c.result) << c.protocol << " " << c.iec;
    EXPECT_EQ(address, c.device) << c.protocol << " " << c.iec;
  }
}

TEST(DirectAddressTest, DeviceKindsOrderTheDevices) {
  struct Case {
    const char* address;
    int paldor;
    int mewtocol;
  };
  // An index of 0 means no kind. A letter does not match when a different letter follows, so SV1
  // has no Paldor kind although a bare S has one. Case is not ignored throughout: LD1 ranks like
  // Ld1 in MEWTOCOL, but ld1 has no kind there.
  const Case cases[] = {
      {"X1", 65, 65},  {"x1", 65, 65},   {"Y1", 66, 68},   {"M1", 67, 0},    {"L1", 68, 84},   {"B1", 69, 0},
      {"T1", 70, 74},  {"C1", 71, 75},   {"F1", 72, 0},    {"S", 73, 0},     {"S5", 0, 0},     {"D1", 74, 0},
      {"W1", 75, 0},   {"R1", 76, 71},   {"P1", 77, 0},    {"I1", 78, 0},    {"K1", 79, 0},    {"H1", 80, 0},
      {"A1", 81, 0},   {"Z1", 82, 0},    {"V1", 83, 0},    {"N1", 84, 0},    {"SM1", 85, 0},   {"sd1", 86, 0},
      {"SB1", 88, 0},  {"SW1", 89, 0},   {"Q1", 0, 0},     {"", 0, 0},       {"WX1", 75, 66},  {"DWX1", 74, 67},
      {"WY1", 75, 69}, {"DWY1", 74, 70}, {"WR1", 75, 72},  {"DWR1", 74, 73}, {"SV1", 0, 76},   {"DSV1", 74, 77},
      {"EV1", 0, 78},  {"DEV1", 74, 79}, {"DT1", 74, 80},  {"DDT1", 74, 81}, {"FL1", 72, 82},  {"DFL1", 74, 83},
      {"Ld1", 68, 88}, {"LD1", 68, 88},  {"WL1", 75, 85},  {"DWL1", 74, 86}, {"DLd1", 74, 89}, {"DLD1", 74, 89},
      {"ld1", 68, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ionaming::GetDeviceKindIndex(c.address, AddressFlavour::Paldor), c.paldor) << c.address;
    EXPECT_EQ(ionaming::GetDeviceKindIndex(c.address, AddressFlavour::Mewtocol), c.mewtocol) << c.address;
  }
}

TEST(DirectAddressTest, AddressesSortByKindThenByDeviceNumber) {
  auto less = [](const char* a, const char* b, AddressFlavour f) { return ionaming::CompareAddresses(a, b, f) < 0; };
  const AddressFlavour paldor = AddressFlavour::Paldor, mew = AddressFlavour::Mewtocol;
  // Compared as text, X10 would come first; the number decides within one kind.
  EXPECT_TRUE(less("X9", "X10", paldor));
  EXPECT_TRUE(less("X77777", "Y0", paldor));
  EXPECT_TRUE(less("S10", "S5", paldor));  // step relays have no kind: compared as text, before X
  EXPECT_TRUE(less("S5", "X0", paldor));
  EXPECT_TRUE(less("SM5", "SD0", paldor));
  // The two differ in their seventh character, which the comparison does not reach, so they count
  // as equal.
  EXPECT_EQ(ionaming::CompareAddresses("X123456", "X123457", paldor), 0);
  EXPECT_EQ(ionaming::CompareAddresses("x12", "X12", paldor), 0);
  EXPECT_TRUE(less("L200", "Ld7", mew));  // link data registers after every link relay
  // WL ranks 85 and Ld 88, so the numbers 9 and 0 are not weighed against each other.
  EXPECT_TRUE(less("WL9", "Ld0", mew));
  EXPECT_TRUE(less("DT100", "DT1000", mew));
}

}  // namespace

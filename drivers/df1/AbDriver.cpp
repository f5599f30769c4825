#include "drivers/df1/AbDriver.h"

namespace {

// Bit files and integer bits count in bits; timer, counter and control bits
// belong to their element.
bool CountsBits(const AbAddress& a) { return a.bit != kAbNone && !IsAbStructureFile(a.fileType); }

}  // namespace

bool CAbDriver::Format(const AbAddress& a, std::string& out) {
  std::string text;
  if (!FormatAbAddress(text, a)) return false;
  // A mnemonic can hold a suffix's letters ("LEN" holds "L") and a word
  // mnemonic is not read beside a bit: where the written mnemonic would read
  // back as another address, the word and bit are written as numbers.
  if (a.word != kAbNone || a.bit != kAbNone) {
    std::string copy = text;
    AbAddress back;
    if (ParseAbAddress(copy.data(), back, syntax_) && !SameAbAddress(back, a)) FormatAbAddress(text, a, true);
  }
  out = text;
  return true;
}

bool CAbDriver::Difference(const AbAddress& a, const AbAddress& b, int32_t& difference) {
  if (syntax_.nodePrefix && a.fileNumber != b.fileNumber) return false;
  const int32_t elements = int32_t{a.element} - int32_t{b.element};
  const int32_t bitOfB = b.bit == kAbNone ? 0 : b.bit;
  difference = CountsBits(a) ? elements * 16 + a.bit - bitOfB : elements;
  return true;
}

void CAbDriver::Step(AbAddress& a, int32_t n) {
  if (!CountsBits(a)) {
    a.element = static_cast<uint16_t>(a.element + static_cast<uint32_t>(n));
    return;
  }
  // The bit position is taken in 16 bits and split with an arithmetic shift.
  const int16_t position = static_cast<int16_t>(a.element * 16 + a.bit + n);
  a.element = static_cast<uint16_t>(position >> 4);
  a.bit = static_cast<uint8_t>(position & 15);
}

int CAbDriver::Compare(const AbAddress& a, const AbAddress& b) {
  // Every address with a bit after every address without one.
  const bool aBit = a.bit != kAbNone, bBit = b.bit != kAbNone;
  if (aBit != bBit) return aBit ? 1 : -1;
  if (int r = LdOrder(a.node, b.node)) return r;
  if (int r = LdOrder(a.fileType, b.fileType)) return r;
  if (int r = LdOrder(a.fileNumber, b.fileNumber)) return r;
  if (int r = LdOrder(a.element, b.element)) return r;
  if (int r = LdOrder(a.word, b.word)) return r;
  return LdOrder(a.bit, b.bit);
}

int32_t CAbDriver::SplitDatatype(const AbAddress& a) {
  int32_t datatype = a.bit != kAbNone ? kLdBit : 0;
  if (a.bit == kAbNone || a.fileType == 'T' || a.fileType == 'C')
    datatype += a.fileType == 'T' ? kLdUnsigned16 : LdDatatypeOfSuffix(a.suffix);
  return datatype;
}

int16_t CAbDriver::GetDefaultDatatype(char* address, int32_t*) {
  AbAddress a;
  Parse(address, a);
  return 0;
}

int16_t CAbDriver::BWC_GetPLCPortParameters(int16_t* thisNode, int16_t* remoteNode) {
  *thisNode = static_cast<int16_t>(Setting(kThisNode));
  *remoteNode = static_cast<int16_t>(Setting(kRemoteNode));
  return 1;
}

int16_t CAbDriver::BWC_SetPLCPortParameters(int32_t thisNode, int32_t remoteNode) {
  SetSetting(kThisNode, thisNode);
  SetSetting(kRemoteNode, remoteNode);
  return 1;
}

std::vector<std::unique_ptr<CLdSettingsPage>> CAbDriver::SettingsPages() {
  auto page = std::make_unique<CLdFormPage>(1);
  page->Group("PLC Communication")
      .Number(209, page_.thisNode, {}, *this, kThisNode)
      .Number(211, page_.remoteNode, {}, *this, kRemoteNode);
  if (page_.note) page->Note(page_.note);
  return LdPageList(std::move(page));
}

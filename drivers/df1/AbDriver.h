#pragma once
// The Allen-Bradley protocol class that the DF1 and DH485 libraries share:
// the data-table address operations, the two node numbers (This node and
// Remote node) as settings, configuration strings, transaction string and
// backward-compatibility port parameters, and the node settings page.

#include <memory>

#include "drivers/df1/AbAddress.h"
#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdRecordDriver.h"

struct AbNodePageTexts {
  const char* thisNode;    // label of edit 209
  const char* remoteNode;  // label of edit 211
  const char* note;        // null: none
};

class CAbDriver : public CLdRecordDriver<AbAddress> {
 public:
  enum Row { kThisNode, kRemoteNode };

  CAbDriver(const LdDriverSpec& spec, const AbSyntax& syntax, const AbNodePageTexts& page)
      : CLdRecordDriver(spec), syntax_(syntax), page_(page) {}

  bool Parse(char* text, AbAddress& out) override { return ParseAbAddress(text, out, syntax_); }
  bool Format(const AbAddress& address, std::string& out) override;
  bool IsEmpty(const AbAddress& a) const override { return a.fileType == 0; }
  bool IsBit(const AbAddress& a) const override { return a.bit != kAbNone; }
  // Timer and counter bits are words too.
  bool IsWord(const AbAddress& a) const override {
    return a.bit == kAbNone || a.fileType == 'T' || a.fileType == 'C';
  }
  bool Difference(const AbAddress& a, const AbAddress& b, int32_t& difference) override;
  void Step(AbAddress& address, int32_t n) override;
  int Compare(const AbAddress& a, const AbAddress& b) override;
  int32_t SplitDatatype(const AbAddress& address) override;

  // Reads the address and gives no datatype.
  int16_t GetDefaultDatatype(char* address, int32_t* datatype) override;
  int16_t BWC_GetPLCPortParameters(int16_t* thisNode, int16_t* remoteNode) override;
  int16_t BWC_SetPLCPortParameters(int32_t thisNode, int32_t remoteNode) override;

 protected:
  std::vector<std::unique_ptr<CLdSettingsPage>> SettingsPages() override;

 private:
  const AbSyntax& syntax_;
  const AbNodePageTexts& page_;
};

#include "drivers/paldor_h/PaldorU71Page.h"

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdScan.h"
#include "drivers/skeleton/LdTableDriver.h"

bool IsPaldorU71Address(std::string_view text) {
  if (text.empty()) return true;
  for (int part = 0; part < 4; ++part) {
    size_t digits = 0;
    const int64_t value = ld::LeadingNumber(text, 10, &digits);
    if (digits < 1 || digits > 3 || value > 255) return false;
    text.remove_prefix(digits);
    if (part < 3) {
      if (text.empty() || text.front() != '.') return false;
      text.remove_prefix(1);
    }
  }
  return text.empty();
}

std::unique_ptr<CLdSettingsPage> MakePaldorU71Page(CLdTableDriver& driver) {
  constexpr int kUdp = 1016;
  auto page = std::make_unique<CLdFormPage>(1);
  page->Group("U71 Configuration")
      .Number(191, "&Default station:", {0, 255, true}, driver, kStation)
      .Text(1012, "TCP/IP Addr:",
            {0, false, IsPaldorU71Address, "Please enter a TCP/IP address such as 192.168.0.1, or leave it empty."},
            driver, kAddress)
      .Number(1013, "U71 Port Addr:", {}, driver, kUnitPort)
      .Number(1014, "My Port Addr:", {}, driver, kOwnPort)
      .Number(1015, "Time out:", {0, 64, true}, driver, kTimeOut)
      .Group("Protocol")
      .Radios({{kUdp, "UDP", 0, nullptr}, {1017, "TCP", 1, nullptr}}, driver, kProtocol)
      .Enabled(191, [](const CLdFormPage&) { return false; })
      .Enabled(1014, [](const CLdFormPage& p) { return p.Choice(kUdp) == 0; });
  return page;
}

/*
 * Builds the one-page form for the settings of the U71, binding its controls to rows of the
 * driver's settings table. The caller owns the page, while the driver is passed on by reference to
 * the controls.
 */
#include "drivers/paldor_h/PaldorU71Page.h"

#include "drivers/skeleton/LdFormPage.h"
#include "drivers/skeleton/LdTableDriver.h"

std::unique_ptr<CLdSettingsPage> MakePaldorU71Page(CLdTableDriver& driver) {
  // Named because it is used twice: as the id of the UDP button and as the key by which the last
  // condition reads the protocol choice.
  constexpr int kUdp = 1016;
  auto page = std::make_unique<CLdFormPage>(1);
  page->Group("U71 Configuration")
      .Number(191, "&Default station:", {0, 255, true}, driver, kStation)
      // The address is taken as typed; the terminal's driver reads it.
      .Text(1012, "TCP/IP Addr:", {}, driver, kAddress)
      .Number(1013, "U71 Port Addr:", {}, driver, kUnitPort)
      .Number(1014, "My Port Addr:", {}, driver, kOwnPort)
      .Number(1015, "Time out:", {0, 64, true}, driver, kTimeOut)
      .Group("Protocol")
      .Radios({{kUdp, "UDP", 0, nullptr}, {1017, "TCP", 1, nullptr}}, driver, kProtocol)
      .Enabled(191, [](const CLdFormPage&) { return false; })
      .Enabled(1014, [](const CLdFormPage& p) { return p.Choice(kUdp) == 0; });
  return page;
}

// Loading real driver libraries by path.

#include <gtest/gtest.h>

#include "common/DriverTestSupport.h"

namespace {

// Driver libraries are opened by path through DPLCDriver, and the wrapper is then asked whether it
// is valid, which handle it holds and what the library answers. A library that cannot be loaded or
// is refused shows as IsValid() false with handle 0, while the path and name stay readable.
TEST(DriverLoading, MissingFileGivesAnInvalidWrapper) {
  DPLCDriver driver("/nonexistent/folder/mewtocol_drv.so");
  EXPECT_FALSE(driver.IsValid());
  EXPECT_EQ(driver.GetDriverHandle(), 0);
  EXPECT_EQ(driver.GetPath(), "/nonexistent/folder/mewtocol_drv.so");
  EXPECT_EQ(driver.GetName(), "mewtocol_drv");
}

TEST(DriverLoading, LibraryWithoutARequiredEntryPointIsRefused) {
  DPLCDriver driver(drvtest::LibraryPath("test_noclock_drv"));
  EXPECT_FALSE(driver.IsValid());
  EXPECT_EQ(driver.GetDriverHandle(), 0);
}

TEST(DriverLoading, OlderGenerationLibraryIsValid) {
  DPLCDriver driver(drvtest::LibraryPath("test_classic_drv"));
  ASSERT_TRUE(driver.IsValid());
  // The same fixed answers, -4 and 0, that DriverWrapperTest gets when it sets the terminal entry
  // points to null.
  EXPECT_EQ(driver.GetDriverSupportsTerminal("R-series"), -4);
  EXPECT_EQ(driver.GetDriverBinarySizeForTerminal("R50 v1.0"), 0);
  EXPECT_EQ(driver.GetDriverBinarySize(), 34000);
  EXPECT_EQ(driver.ValidateIO("3>DT100"), 1);
}

TEST(DriverLoading, EachWrapperHasItsOwnHandle) {
  DPLCDriver a(drvtest::LibraryPath("mewtocol_drv"));
  DPLCDriver b(drvtest::LibraryPath("mewtocol_drv"));
  ASSERT_TRUE(a.IsValid());
  ASSERT_TRUE(b.IsValid());
  EXPECT_NE(a.GetDriverHandle(), b.GetDriverHandle());
  // Only a is configured. b still reports DefaultStation=1 although both wrappers load the same
  // path, so configuration belongs to the handle and not to the library.
  ASSERT_EQ(a.SetConfigurationTransactionString("DefaultStation=5\n"), 1);
  std::string ta, tb;
  a.GetConfigurationTransactionString(ta);
  b.GetConfigurationTransactionString(tb);
  EXPECT_EQ(ta, "DefaultStation=5\n");
  EXPECT_EQ(tb, "DefaultStation=1\n");
}

TEST(DriverLoading, PaldorFamilyEntryPointIsFound) {
  DPLCDriver paldor(drvtest::LibraryPath("test_paldorlike_drv"));
  ASSERT_TRUE(paldor.IsValid());
  EXPECT_EQ(paldor.SupportsPaldorIONaming(), 1);
  DPLCDriver mewtocol(drvtest::LibraryPath("mewtocol_drv"));
  EXPECT_EQ(mewtocol.SupportsPaldorIONaming(), 0);
}

}  // namespace

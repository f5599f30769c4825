/*
 * Checks where the user's settings and cache folders are found and that Profile values survive a
 * trip through their file. The folder choice depends on environment variables, which the tests set
 * through ScopedEnv objects. Profile::App() hands out one object for the whole process, so its
 * remembered contents have to be dropped with ResetApp between tests.
 */
#include "platform/Profile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/TempFolder.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so JV_PROFILE_DIR already names the temporary folder when
  // the shared profile is next used. tmp is declared first because dir takes its path.
  void SetUp() override { Profile::ResetApp(); }
  void TearDown() override { Profile::ResetApp(); }

  TempFolder tmp;
  ScopedEnv dir{"JV_PROFILE_DIR", tmp.Path().c_str()};
};

TEST_F(ProfileTest, TheFolderComesFromTheEnvironment) {
  EXPECT_EQ(UserConfigFolder(), tmp.Path());
  EXPECT_EQ(Profile::App().GetPath(), tmp / "JVQ.ini");
  EXPECT_EQ(Profile("Tagrelay").GetPath(), tmp / "Tagrelay.ini");
  {
    // The variables are peeled off in order of precedence: JV_PROFILE_DIR, then JV_TEST_TMP, then
    // XDG_CONFIG_HOME, and HOME last. Null takes a variable out of the choice.
    ScopedEnv noProfileDir("JV_PROFILE_DIR", nullptr);
    ScopedEnv testTmp("JV_TEST_TMP", "/scratch");
    EXPECT_EQ(UserConfigFolder(), "/scratch/profile");  // test programs never reach the user's profile
    ScopedEnv noTestTmp("JV_TEST_TMP", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(UserConfigFolder(), "/xdg/Vornaks");
    // A relative path does not count, so the choice falls through to HOME.
    ScopedEnv relativeXdg("XDG_CONFIG_HOME", "relative");
    ScopedEnv home("HOME", "/home/user");
    EXPECT_EQ(UserConfigFolder(), "/home/user/.config/Vornaks");
  }
}

TEST_F(ProfileTest, TheCacheFolderFollowsTheBaseDirectories) {
  // The fixture's JV_PROFILE_DIR is still set here and has no effect on the cache folder.
  ScopedEnv home("HOME", "/home/user");
  {
    ScopedEnv testTmp("JV_TEST_TMP", "/scratch");
    EXPECT_EQ(UserCacheFolder(), "/scratch/cache");
  }
  ScopedEnv noTestTmp("JV_TEST_TMP", nullptr);
  ScopedEnv xdg("XDG_CACHE_HOME", "/xdg-cache");
  EXPECT_EQ(UserCacheFolder(), "/xdg-cache/Vornaks");
  ScopedEnv relativeXdg("XDG_CACHE_HOME", "relative");
  EXPECT_EQ(UserCacheFolder(), "/home/user/.cache/Vornaks");
  ScopedEnv noXdg("XDG_CACHE_HOME", nullptr);
  EXPECT_EQ(UserCacheFolder(), "/home/user/.cache/Vornaks");
}

TEST_F(ProfileTest, ProfileCallsRoundTripThroughTheFile) {
  Profile& p = Profile::App();
  EXPECT_EQ(p.GetProfileString("General", "Terminal", "R100 V4.0x"), "R100 V4.0x");
  EXPECT_EQ(p.GetProfileInt("Transfer communication", "Baudrate", 9600), 9600);
  ASSERT_TRUE(p.WriteProfileString("General", "Terminal", "R700 V2.00"));
  ASSERT_TRUE(p.WriteProfileInt("Transfer communication", "Baudrate", 38400));
  ASSERT_TRUE(p.WriteProfileString("Project directories", "ProjectDir", "/home/u/projects "));
  const uint8_t placement[] = {1, 2, 3, 250};
  ASSERT_TRUE(p.WriteProfileBinary("Position", "Main", placement, sizeof placement));

  Profile::ResetApp();  // read back from the file
  Profile& q = Profile::App();
  // ResetApp drops the contents, not the object, so references taken earlier stay valid.
  EXPECT_EQ(&q, &p);
  EXPECT_EQ(q.GetProfileString("general", "terminal"), "R700 V2.00");
  EXPECT_EQ(q.GetProfileInt("Transfer communication", "Baudrate", 9600), 38400);
  EXPECT_EQ(q.GetProfileString("Project directories", "ProjectDir"), "/home/u/projects ");
  std::vector<uint8_t> data;
  ASSERT_TRUE(q.GetProfileBinary("Position", "Main", data));
  EXPECT_EQ(data, std::vector<uint8_t>(placement, placement + sizeof placement));

  EXPECT_TRUE(q.DeleteProfileKey("General", "Terminal"));
  EXPECT_TRUE(q.DeleteProfileSection("Position"));
  Profile::ResetApp();
  EXPECT_EQ(Profile::App().GetProfileString("General", "Terminal", "none"), "none");
  EXPECT_FALSE(Profile::App().GetProfileBinary("Position", "Main", data));

  // The settings file must be readable by its user alone, as with IniFile's private access.
  struct stat st;
  ASSERT_EQ(stat((tmp / "JVQ.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, AMissingFolderIsCreatedPrivate) {
  // Two folder levels are missing here, and the first write has to create them.
  const std::string folder = tmp / "config/Vornaks";
  ScopedEnv nested("JV_PROFILE_DIR", folder.c_str());
  Profile tagrelay("Tagrelay");
  ASSERT_TRUE(tagrelay.WriteProfileString("Server name", "0Server", "plant-1"));
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A new Profile must read the file to answer, and it finds the key in another case.
  EXPECT_EQ(Profile("Tagrelay").GetProfileString("Server name", "0server"), "plant-1");
}

}  // namespace

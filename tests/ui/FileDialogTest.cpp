/*
 * Drives the project file dialogs without showing them, calling the handlers for name, type and OK
 * directly and reading back path, type and kind. OnFileNameOK() completes and judges a path and
 * reports a refusal through a prompt, which the fixture replaces by one that records texts and
 * captions in order. TakeResult() then hands the accepted choice on as file kind and project
 * folder. The files lie in a scratch folder that is emptied before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/contents/Main.h"
#include "support/RecordingPrompt.h"
#include "ui/FileDialogs.h"
#include "ui/UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

class FileDialogs : public testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    // JV_TEST_TMP names the base folder, with /tmp as the fallback. Removing the test folder first
    // clears files of an earlier run, which the checks that no file is left behind depend on.
    const char* tmp = std::getenv("JV_TEST_TMP");
    folder = fs::path(tmp ? tmp : "/tmp") / "filedialogs";
    fs::remove_all(folder);
    fs::create_directories(folder / "work");
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  fs::path folder;
  testsupport::RecordingPrompt prompt;
};

TEST_F(FileDialogs, ABareNameTakesTheExtensionOfTheSelectedType) {
  CProjectFileDialog dlg("", 61441, 1, false);
  EXPECT_EQ(dlg.GetFilterIndex(), 1);
  ASSERT_TRUE(dlg.OnFileNameOK(Path("plant")));
  EXPECT_EQ(dlg.GetPathName(), Path("plant.jva"));
  EXPECT_EQ(dlg.GetNameText(), "plant.jva");
  // A name ending in a dot counts as one without extension.
  ASSERT_TRUE(dlg.OnFileNameOK(Path("plant.")));
  EXPECT_EQ(dlg.GetPathName(), Path("plant.jva"));
  // Another case of an allowed extension is accepted.
  EXPECT_TRUE(dlg.OnFileNameOK(Path("plant.JVA")));
  EXPECT_TRUE(prompt.asked.empty());
  // Checking a new path leaves no file behind.
  EXPECT_FALSE(fs::exists(Path("plant.JVA")));
  EXPECT_FALSE(fs::exists(Path("plant")));
}

TEST_F(FileDialogs, OtherExtensionsAreRefusedWithTheAllowedList) {
  CProjectFileDialog save("", 61441, 1, false);
  EXPECT_FALSE(save.OnFileNameOK(Path("plant.txt")));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Only extensions '.jva'  '.jvb' are allowed");
  EXPECT_EQ(prompt.asked[0].caption, "Save as");
  CProjectFileDialog open("", 61440, 1, true);
  EXPECT_FALSE(open.OnFileNameOK(Path("plant.txt")));
  // The prompt belongs to the fixture, so its list goes on growing across dialogs: index 1 is this
  // refusal by the opening dialog, which allows .jv as well.
  EXPECT_EQ(prompt.asked[1].text, "Only extensions '.jva'  '.jvb'  '.jv' are allowed");
  // A folder that does not exist: "Invalid filename".
  EXPECT_FALSE(save.OnFileNameOK(Path("missing/plant.jva")));
  EXPECT_EQ(prompt.asked[2].text, "Invalid filename");
  EXPECT_EQ(prompt.asked[2].caption, "Save as");
}

TEST_F(FileDialogs, TheTypeFollowsTheNameAndTheNameTheType) {
  CProjectFileDialog dlg("", 61441, 1, false);
  dlg.SetNameText("plant.jvb");
  dlg.OnFileNameChange();
  EXPECT_EQ(dlg.GetFilterIndex(), 2);
  dlg.SetFilterIndex(1);
  dlg.OnTypeChange();
  EXPECT_EQ(dlg.GetNameText(), "plant.jva");
  EXPECT_TRUE(dlg.SelectTypeByExtension(".JVB"));
  EXPECT_EQ(dlg.GetTypeExtension(), ".jvb");
  EXPECT_FALSE(dlg.SelectTypeByExtension(".txt"));
  // An unknown extension falls back to the first type, from type 2 where the successful call above
  // had left it.
  EXPECT_EQ(dlg.GetFilterIndex(), 1);
  dlg.SetNameText(".jva");
  EXPECT_EQ(dlg.GetNameText(), "*.jva");
}

TEST_F(FileDialogs, ASaveStartsOnTheKindsTypeAndReportsTheChosenKind) {
  const struct {
    int kind;
    int filter;
  } cases[] = {{1, 1}, {0, 2}};
  for (const auto& c : cases) {
    CProjectFileDialog dlg("", 61441, c.kind, false);
    EXPECT_EQ(dlg.GetFilterIndex(), c.filter);
  }
  CProjectFileDialog dlg("", 61441, 1, false);
  ASSERT_EQ(dlg.Filters().size(), 2u);
  EXPECT_EQ(dlg.Filters()[0].description, "JVQ Ascii (*.jva)");
  EXPECT_EQ(dlg.Filters()[1].description, "JVQ Binary file (*.jvb)");
  EXPECT_EQ(dlg.DefaultExtension(), "jva");
  // The filter index counts from 1 but Filters() from 0, so 2 is Filters()[1], the .jvb type.
  dlg.SetFilterIndex(2);
  ASSERT_TRUE(dlg.OnFileNameOK(Path("work/plant")));
  EXPECT_EQ(dlg.GetPathName(), Path("work/plant.jvb"));
  // TakeResult() is not handed the model root, yet the folder of the accepted path ends up in it,
  // so the DMain must exist before the call.
  DMain root;
  dlg.TakeResult();
  EXPECT_EQ(dlg.GetKind(), 0);
  EXPECT_EQ(root.GetProjectDirectory(), Path("work"));
  CProjectFileDialog open("", 61440, 0, true);
  EXPECT_EQ(open.GetFilterIndex(), 1);
  EXPECT_EQ(open.Filters().size(), 3u);
}

TEST_F(FileDialogs, StartingFoldersAndChosenFolders) {
  DMain root;
  root.SetProjectDirectory(Path("work"));
  CProjectFileDialog withFolder(Path("plant.jva"), 61441, 1, false);
  EXPECT_EQ(withFolder.directory().absolutePath().toStdString(), folder.string());
  CProjectFileDialog bare("plant.jva", 61441, 1, false);
  EXPECT_EQ(bare.directory().absolutePath().toStdString(), Path("work"));
  EXPECT_EQ(CJVFileDialog::FolderOf("/plant.jva"), "/");
  EXPECT_EQ(CJVFileDialog::FolderOf("/work/plant.jva"), "/work");
  // The temporary stream closes at the end of the statement, so the file is on disk before
  // IsUsablePath() looks at it. The last line of the test makes sure that this look leaves an
  // existing file in place.
  std::ofstream(Path("there.jva")) << "x";
  EXPECT_TRUE(CJVFileDialog::IsUsablePath(Path("there.jva")));
  EXPECT_TRUE(CJVFileDialog::IsUsablePath(Path("missing/*.jva")));
  EXPECT_TRUE(fs::exists(Path("there.jva")));
}

}  // namespace

// A symbol is taken by both project files' readings by one rule: sides up
// to the largest a terminal shows are kept, with a bitmap or without one,
// and a file (either kind) holding a larger one is refused, so that a
// damaged binary file that opens also opens again from its own text save.
// The size of a symbol without a bitmap is counted as that of its blank
// picture.

#include <memory>
#include <string>
#include <utility>

#include "codec/RecordCodec.h"
#include "codec/setup/SetupCodecSupport.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "render/Dib.h"
#include "terminal/models/TerminalModel.h"
#include "tests/model/project/ProjectFixture.h"

namespace projecttest {
namespace {

constexpr int kR700V5 = 36;

class SymbolSides : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    RegisterSetupCodecFamilies();
  }
  DProject& NewProjectWithSymbol(uint32_t width, uint32_t height, bool bitmap) {
    EXPECT_TRUE(root->CreateProjectFor(kR700V5, DriverIdentity("test_drv", "TEST", "TEST-PLC")));
    DProject& project = *GetCurrentProject();
    DSymbol made;
    made.SetName("WIDE");
    DSymbol* symbol = ProjectAccess::Find(&project)->GetSymbolContainer()->AddSymbol(made);
    EXPECT_NE(symbol, nullptr);
    // As a damaged file holds them: a bitmap not cut to the screen, sides
    // without a bitmap.
    if (bitmap) {
      symbol->SetDIB(Dib::Create(static_cast<int>(width), static_cast<int>(height), 8));
    } else {
      symbol->m_xSize.Set(width);
      symbol->m_ySize.Set(height);
    }
    project.RecomputeSize();
    return project;
  }
};

TEST_F(SymbolSides, BothFilesKeepOrRefuseASymbolByTheSameSides) {
  const struct {
    uint32_t width, height;
    bool kept;
  } cases[] = {{4096, 4096, true}, {1, 4096, true}, {4097, 1, false}, {1, 4097, false}, {65535, 65535, false}};
  for (const auto& c : cases) {
    for (bool bitmap : {false, true}) {
      // A bitmap of one pixel's thickness: its file bytes stay few.
      if (bitmap && c.width > 1 && c.height > 1) continue;
      const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) +
                               (bitmap ? " with a bitmap" : " without a bitmap");
      DProject& project = NewProjectWithSymbol(c.width, c.height, bitmap);
      std::pair<uint32_t, uint32_t> binarySides;
      for (ProjectFileKind kind : {ProjectFileKind::Binary, ProjectFileKind::ImportExport}) {
        const std::string bytes = ProjectFileBytes(project, kind);
        const char* name = kind == ProjectFileKind::Binary ? "p.jvq" : "p.jva";
        if (!c.kept) {
          try {
            OpenProjectBytes(bytes, name);
            ADD_FAILURE() << what << " opened from " << name;
          } catch (const FileException& e) {
            EXPECT_NE(std::string(e.what()).find("The symbol \"WIDE\" is " + std::to_string(c.width) + " x " +
                                                 std::to_string(c.height) + " pixels, more than 4096 x 4096."),
                      std::string::npos)
                << what << " " << e.what();
          }
          ReplaceCurrentProject(&project);
          continue;
        }
        std::unique_ptr<DProject> back = OpenProjectBytes(bytes, name);
        ASSERT_NE(back, nullptr) << what;
        CurrentProjectScope current(back.get());
        DSymbol* read = ProjectAccess::Find(back.get())->GetSymbolContainer()->FindByName("WIDE");
        ASSERT_NE(read, nullptr) << what << " " << name;
        // A bitmap is cut to the screen as either reading's removal pass
        // cuts it; sides without one stay.
        const std::pair<uint32_t, uint32_t> sides{read->m_xSize.Get(), read->m_ySize.Get()};
        if (!bitmap) { EXPECT_EQ(sides, std::make_pair(c.width, c.height)) << what << " " << name; }
        if (kind == ProjectFileKind::Binary)
          binarySides = sides;
        else
          EXPECT_EQ(sides, binarySides) << what;
        EXPECT_EQ(read->GetDIB() != nullptr, bitmap) << what << " " << name;
        // And the binary save's text save opens as well.
        EXPECT_NE(OpenProjectBytes(ProjectFileBytes(*back, ProjectFileKind::ImportExport), "again.jva"), nullptr)
            << what << " " << name;
      }
    }
  }
}

// Without a bitmap a symbol counts as the blank picture its record would
// carry: as large as one whose every pixel holds the blank's colour.
TEST_F(SymbolSides, ASymbolWithoutABitmapCountsAsItsBlankPicture) {
  DProject& project = NewProjectWithSymbol(1000, 700, false);
  RecordCodec* codec = project.GetTerminal()->GetDSymbolCodec();
  ASSERT_NE(codec, nullptr);
  DSymbol* blank = ProjectAccess::Find(&project)->GetSymbolContainer()->FindByName("WIDE");
  ASSERT_NE(blank, nullptr);
  DSymbol filled;
  filled.SetName("FULL");
  ASSERT_TRUE(filled.CreateBitmap(1000, 700));
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 1000; ++x) filled.SetPixel(x, y, blank->GetPixel(x, y) & 0xFF);
  filled.SetColorCount(blank->GetColorCount());
  EXPECT_GT(codec->GetRecordSize(*blank), 1000);
  EXPECT_EQ(codec->GetRecordSize(*blank), codec->GetRecordSize(filled));
}

}  // namespace
}  // namespace projecttest

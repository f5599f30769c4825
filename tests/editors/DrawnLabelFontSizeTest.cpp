// The instruments with a scale (bar graph, slide, speedometer, VU meter,
// diagram, trend) choose their label font as they are drawn, from the room
// the scale has, and keep it: their record sends it. An object that comes
// with another font (from a file, a text import, a terminal) takes the
// chosen one when the graphic block editor first draws it; what the object
// and its block count in terminal bytes then is what a fresh count gives,
// so that the size shown and checked against the terminal's memory before
// the next save is right.

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/MainFrame.h"
#include "app/ProgramSetup.h"
#include "codec/RecordCodec.h"
#include "editors/CViewGraph.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/graphic/AnalogInstruments.h"
#include "model/blocks/graphic/DGrDiagram.h"
#include "model/blocks/graphic/DGrTrend.h"
#include "model/contents/BlockContainer.h"
#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "support/ModelTestState.h"
#include "support/ProgramStart.h"
#include "support/QtTestApplication.h"
#include "support/RecordingPrompt.h"
#include "support/TestProfile.h"
#include "terminal/models/TerminalModel.h"

namespace {

// One terminal of each generation and header size with these objects: the
// R700 V1.00, the R700 V4.00, the R900 V5.00, the R300 V1.00 and V5.00.
constexpr int kTerminals[] = {18, 23, 38, 14, 34};

struct Instrument {
  const char* name;
  std::function<DGrDynFontFreeSize*()> make;
  DRect rect;
};

const Instrument kInstruments[] = {
    {"bar graph", [] { return new DGrAnaBar; }, DRect(2, 2, 46, 60)},
    {"slide", [] { return new DGrAnaSlide; }, DRect(50, 2, 90, 60)},
    {"speedometer", [] { return new DGrAnaSMeter; }, DRect(94, 2, 158, 60)},
    {"VU meter", [] { return new DGrAnaVU; }, DRect(160, 2, 236, 60)},
    {"diagram", [] { return new DGrDiagram; }, DRect(2, 2, 120, 62)},
    {"trend", [] { return new DGrTrend; }, DRect(120, 2, 236, 62)},
};

// A font no scale of these sizes takes for its labels.
constexpr const char* kForeignFont = "32x32";

class DrawnLabelFontSize : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    uitest::EnsureApplication();
    EnsureScratchProfile();
    RegisterGraphicBlockEditor();
    testsupport::StartProgram(app, GetParam());
    if (HasFatalFailure()) return;
    project = GetActiveDocument()->GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetTerminal()->GetTypeNumber(), GetParam());
  }
  void TearDown() override {
    app.GetDocTemplate().CloseAllDocumentsWithoutAsking();
    app.ExitInstance();
    testsupport::ResetDataModelModes();
  }

  DBlockContainer& Blocks() { return *ProjectAccess::Find(project)->GetBlockContainer(); }
  int FreshCount(DBase& object) {
    return project->GetTerminal()->GetCodecForType(object.GetTypeId())->GetRecordSize(object);
  }

  testsupport::RecordingPrompt prompt;
  CJVWinApp app;
  DProject* project = nullptr;
};

// Each object comes once with its class's default font and once with a font
// no scale of these sizes takes; whichever the draw chose, one of the two
// changes what the object counts.
TEST_P(DrawnLabelFontSize, TheEditorsFirstDrawLeavesEveryCountAsAFreshCount) {
  uint32_t number = 20;
  for (const Instrument& instrument : kInstruments) {
    SCOPED_TRACE(instrument.name);
    bool recounted = false;
    for (const bool foreign : {false, true}) {
      SCOPED_TRACE(foreign ? "a foreign font" : "the default font");
      DGrDynFontFreeSize* object = nullptr;
      DGraphicBlock* block = nullptr;
      int32_t loaded = 0;
      {
        CurrentProjectScope scope(project);
        block = dynamic_cast<DGraphicBlock*>(Blocks().GetOrCreateBlock(number, true));
        ASSERT_NE(block, nullptr);
        object = instrument.make();
        ASSERT_TRUE(object->IsSupported());
        object->SetRect(instrument.rect);
        if (foreign) {
          object->Font().SetSizeText(kForeignFont);
        } else {
          std::unique_ptr<DGrDynFontFreeSize> fresh(instrument.make());
          object->Font().Assign(fresh->Font());
        }
        block->AddTail(object);
        // Counted as a load counts it.
        Blocks().RecomputeSize();
        loaded = object->GetSize();
        ASSERT_EQ(loaded, FreshCount(*object));
      }
      ASSERT_TRUE(OpenViewOfKind(kViewGraphicBlock, static_cast<int>(number++)));
      QApplication::processEvents();
      auto* view = dynamic_cast<CViewGraph*>(GetActiveView());
      ASSERT_NE(view, nullptr);
      (void)view->grab();

      CurrentProjectScope scope(project);
      const int32_t counted = object->GetSize(), blockCounted = block->GetSize();
      const int32_t containerCounted = Blocks().GetSize();
      const int32_t fresh = FreshCount(*object);
      recounted = recounted || fresh != loaded;
      EXPECT_EQ(counted, fresh);
      EXPECT_EQ(blockCounted, block->RecomputeSize());
      EXPECT_EQ(containerCounted, Blocks().RecomputeSize());
    }
    EXPECT_TRUE(recounted) << "the draw chose no font that changes the count";
  }
}

std::string TypeName(const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); }

INSTANTIATE_TEST_SUITE_P(RGenerations, DrawnLabelFontSize, testing::ValuesIn(kTerminals), &TypeName);

}  // namespace

// A block's key field carries its size in the terminal (its codec's record
// size) in the binary file. Every road that makes a key field leaves that
// size: a new block, a paste through the text editor or the block list,
// an old text project, either kind of file (one saved before the size was
// counted on every road among them). A binary save of what the road gave
// opens to the same sizes and saves to the same bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextEngineFixture.h"
#include "codec/RecordCodec.h"
#include "editors/BlockClipboard.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DKeyField.h"
#include "model/contents/ProjectAccess.h"
#include "model/project/ProjectFile.h"
#include "support/DamagedFile.h"
#include "views/CViewBlockList.h"

namespace texttest {
namespace {

// A text terminal with key fields (keys 2 to 7) whose alarm block the
// program fills with key labels.
constexpr int kKeyFieldTerminal = 16;

class KeyFieldSize : public TextEngineTest {
 public:
  // The roads: each answers the project it leaves, or null for the
  // fixture's document.
  std::unique_ptr<DProject> TypedInto() {
    Type("AB");
    return nullptr;
  }
  std::unique_ptr<DProject> PastedIntoByTheTextEditor() {
    Type("AB\rCD");
    engine.MoveCaret(0, 0, false);
    engine.MoveCaret(1, 2, true);
    EXPECT_TRUE(engine.Copy());
    auto* made = dynamic_cast<DTextBlock*>(Blocks(*project).GetOrCreateBlock(31, false));
    EXPECT_NE(made, nullptr);
    engine.SetBlock(made);
    EXPECT_TRUE(engine.Paste());
    return nullptr;
  }
  std::unique_ptr<DProject> PastedByTheBlockList() {
    EditKeyField(*block);
    DBlockContainer copied;
    DBase* copy = block->CreateSameType();
    copy->CopyFrom(*block);
    copied.AddTail(copy);
    EXPECT_TRUE(CopyContainerToClipboard(copied, true));
    Blocks(*project).DeleteBlock(30);
    EXPECT_EQ(PasteBlocksIntoProject(*doc, nullptr), 1);
    return nullptr;
  }
  std::unique_ptr<DProject> OldTextProject() {
    return OpenProjectBytes(testsupport::ReadRoundTripText("key_fields_of_an_old_text_project.prj"), "old.prj");
  }
  std::unique_ptr<DProject> EarlierBinaryFile() {
    return OpenProjectBytes(testsupport::ReadRoundTripText("key_field_sizes_stored_by_an_earlier_save.jvb"),
                            "earlier.jvq");
  }
  std::unique_ptr<DProject> TextFile() {
    EditKeyField(*block);
    return OpenProjectBytes(Save(*project, ProjectFileKind::ImportExport), "p.jva");
  }

 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    Open(kKeyFieldTerminal);
  }

  DBlockContainer& Blocks(DProject& p) { return *ProjectAccess::Find(&p)->GetBlockContainer(); }

  // Labels as the Keyfield dialog leaves them: edited on a copy, copied back.
  static void EditKeyField(DBlock& b) {
    DKeyField edited;
    edited.CopyFrom(*b.GetKeyField());
    edited.Size().Set(2);
    edited.Upper(1).Set("RUN");
    edited.Lower(3).Set("STOP");
    b.GetKeyField()->CopyFrom(edited);
  }

  // "block n: size" of every key field whose size is not its codec's.
  static std::string WrongSizes(DProject& p) {
    CurrentProjectScope current(&p);
    RecordCodec* codec = CurrentCodecForType(DKeyField::kTypeId);
    std::string wrong;
    ProjectAccess::Find(&p)->GetBlockContainer()->ForEachChild([&](DBase& child) {
      auto* b = dynamic_cast<DBlock*>(&child);
      if (!b || !b->GetKeyField()) return;
      const int expected = codec ? codec->GetRecordSize(*b->GetKeyField()) : 0;
      if (b->GetKeyField()->GetSize() != expected)
        wrong += "block " + std::to_string(b->GetNumber()) + ": " + std::to_string(b->GetKeyField()->GetSize()) +
                 " for " + std::to_string(expected) + " ";
    });
    return wrong;
  }

  static std::string Save(DProject& p, ProjectFileKind kind) {
    CurrentProjectScope current(&p);
    return ProjectFileBytes(p, kind);
  }
};

struct Road {
  const char* name;
  std::unique_ptr<DProject> (KeyFieldSize::*take)();
};

TEST_F(KeyFieldSize, EveryRoadLeavesTheCodecsSizeAndTheBinaryFileKeepsIt) {
  const Road roads[] = {
      {"a new text block typed into", &KeyFieldSize::TypedInto},
      {"a new text block the text editor pastes into", &KeyFieldSize::PastedIntoByTheTextEditor},
      {"the block list's paste of a block with its labels", &KeyFieldSize::PastedByTheBlockList},
      {"an old text project", &KeyFieldSize::OldTextProject},
      {"a binary file an earlier save stored other sizes in", &KeyFieldSize::EarlierBinaryFile},
      {"a text file", &KeyFieldSize::TextFile},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Open(kKeyFieldTerminal);
    std::unique_ptr<DProject> taken = (this->*road.take)();
    DProject& p = taken ? *taken : *project;
    EXPECT_EQ(WrongSizes(p), "");
    const std::string saved = Save(p, ProjectFileKind::Binary);
    std::unique_ptr<DProject> reopened = OpenProjectBytes(saved, "p.jvq");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(WrongSizes(*reopened), "");
    EXPECT_TRUE(Save(*reopened, ProjectFileKind::Binary) == saved) << "the second save differs";
  }
}

}  // namespace
}  // namespace texttest

// What the project hands to the graphic objects and takes from them: symbol
// names made upper case and unique on a terminal change, with every graphic
// object that named a renamed symbol renamed along (found by the symbol role
// tag in every graphic block, groups included); the default attributes and
// default colours of a fresh graphic object taken from the project.

#include "IntegrationFixtures.h"

#include "model/core/DefaultColorTable.h"

namespace integration {
namespace {

using blocktest::TestField;
using blocktest::TestLine;
using blocktest::TestSymbol;
using blocktest::TestText;

class ProjectTest : public IntegrationTest {
 protected:
  void AddSymbol(const char* name) {
    auto* symbol = new DSymbol;
    symbol->SetName(name);
    symbols->AddTail(symbol);
  }
  std::vector<std::string> SymbolNames() {
    std::vector<std::string> names;
    symbols->ForEachChild([&](const DBase& s) { names.push_back(static_cast<const DSymbol&>(s).GetName()); });
    return names;
  }
};

TEST_F(ProjectTest, ATerminalChangeToUpperCaseNamesRenamesTheObjectsThatNamedThem) {
  SymbolRules(terminal).upperCase = false;
  for (const char* name : {"pump", "Pump", "valve"}) AddSymbol(name);

  auto* main = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(3, true));
  ASSERT_TRUE(main);
  auto* top = Symbol(10, 10, "pump");
  main->AddTail(top);
  auto* label = Field(40, 10);
  label->m_Label.Set("pump");  // a text, not a symbol name
  main->AddTail(label);
  auto* outer = new DGrGroup(100, 100, 46, 26);
  outer->AddMember(Field(100, 100));
  auto* inner = new DGrGroup(130, 110, 16, 16);
  auto* nested = Symbol(130, 110, "Pump");
  inner->AddMember(nested);
  outer->AddMember(inner);
  main->AddTail(outer);
  auto* lamp = new TestDigSymbol;
  lamp->m_Off.Set("Pump");
  lamp->m_On.Set("valve");
  main->AddTail(lamp);
  auto* states = new TestMultiSymbol;
  states->m_Symbols[0].Set("pump");
  states->m_Symbols[3].Set("valve");
  states->m_Symbols[5].Set("tank");  // no symbol of that name
  main->AddTail(states);
  auto* tanks = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(7, true));
  ASSERT_TRUE(tanks);
  auto* elsewhere = Symbol(0, 0, "valve");
  tanks->AddTail(elsewhere);

  PanelTerminal panel;
  GiveObjectCodecs(panel);
  ASSERT_TRUE(SymbolRules(panel).upperCase);
  context.SetTerminal(&panel);
  project.terminal = &panel;
  SetConversionTerminal(&terminal);
  project.RemoveUnsupported(true);
  SetConversionTerminal(nullptr);

  EXPECT_EQ(SymbolNames(), (std::vector<std::string>{"PUMP", "PUMP1", "VALVE"}));
  EXPECT_EQ(top->m_Symbol.Get(), "PUMP");
  EXPECT_EQ(nested->m_Symbol.Get(), "PUMP1");
  EXPECT_EQ(lamp->m_Off.Get(), "PUMP1");
  EXPECT_EQ(lamp->m_On.Get(), "VALVE");
  EXPECT_EQ(states->m_Symbols[0].Get(), "PUMP");
  EXPECT_EQ(states->m_Symbols[3].Get(), "VALVE");
  EXPECT_EQ(states->m_Symbols[5].Get(), "tank");
  EXPECT_EQ(elsewhere->m_Symbol.Get(), "VALVE");
  EXPECT_EQ(label->m_Label.Get(), "pump");
  // Every object is still where it was.
  EXPECT_EQ(main->GetExpandedObjects().size(), 6u);
  EXPECT_EQ(nested->GetParentGroup(), inner);

  project.terminal = &terminal;
  context.SetTerminal(&terminal);
}

TEST_F(ProjectTest, AFreshGraphicObjectTakesTheProjectsDefaults) {
  project.m_DefaultBg.Set(3);
  project.m_DefaultFg.Set(12);
  // The field's codec gives it a background colour of its own: the project's
  // default comes after it.
  terminal.Codec(TestField::kTypeId).defaults = [](DBase& o) { static_cast<TestField&>(o).m_BgColor.Set(9); };
  const int fieldBg = DefaultColorTable::FindColorIndex(TestField::kTypeId, "BgColor");
  const int lineFg = DefaultColorTable::FindColorIndex(TestLine::kTypeId, "FgColor");
  {
    DefaultColorTable table;
    EXPECT_EQ(table.GetColor(fieldBg), 3u);
    EXPECT_EQ(table.GetColor(lineFg), 12u);
  }
  // Without a project the classes' own defaults stand.
  context.SetProject(nullptr);
  {
    DefaultColorTable table;
    EXPECT_EQ(table.GetColor(fieldBg), 9u);
    EXPECT_EQ(table.GetColor(lineFg), 0u);
  }
  context.SetProject(project.Handle());

  // The line style and the font of new objects are the project's too.
  TestLine line;
  EXPECT_EQ(line.LineWidth().Get(), 3u);
  EXPECT_EQ(line.Pattern().GetValue(), 2);
  TestText text;
  EXPECT_EQ(text.Font().GetSizeText(), "8x16");
}

}  // namespace
}  // namespace integration

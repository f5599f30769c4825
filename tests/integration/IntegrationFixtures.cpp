/*
 * Sets up what the block list tests run on: a terminal with codecs, a project owning a block list
 * and a symbol list, and a context pointing at that project. Field and Symbol make the objects a
 * test then puts into blocks or groups.
 */
#include "IntegrationFixtures.h"

#include "model/core/ObjectTypeTable.h"

JV_IMPLEMENT_DATA_CLASS(integration::TestDigSymbol)
JV_IMPLEMENT_DATA_CLASS(integration::TestMultiSymbol)

namespace integration {

namespace {

template <class T>
void RegisterSample() {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(T::kTypeId, [] { return static_cast<DBase*>(new T); });
}

}  // namespace

void GiveObjectCodecs(blocktest::TestTerminal& terminal) {
  for (int type : {3, 4, 8, 18, 26, 36, 38, 43, 44, 46, 50, 51, 52, 94}) terminal.Codec(type);
  // SymbolRules casts this entry back, so it throws on a terminal that has not been through here.
  terminal.codecs[12] = std::make_unique<SymbolRulesCodec>(terminal);
  terminal.SetKeyRange(1, 16);
}

SymbolRulesCodec& SymbolRules(blocktest::TestTerminal& terminal) {
  return dynamic_cast<SymbolRulesCodec&>(*terminal.codecs.at(12));
}

void IntegrationTest::SetUp() {
  BlockTest::SetUp();
  RegisterSample<TestDigSymbol>();
  RegisterSample<TestMultiSymbol>();
  GiveObjectCodecs(terminal);
  project.terminal = &terminal;
  project.driver = driver.get();
  context.SetProject(project.Handle());
  blocks = project.Own(new DBlockContainer);
  project.blocks = blocks;
  symbols = project.Own(new DSymbolContainer);
  modified = 0;
  // Installed after the lists are made, so making them is not counted as a change.
  InstallActiveDocumentHooks({[] { ++modified; }, nullptr});
}

void IntegrationTest::TearDown() {
  // Hooks and context let go before the base class tears down.
  InstallActiveDocumentHooks({});
  context.SetProject(nullptr);
  BlockTest::TearDown();
}

blocktest::TestField* IntegrationTest::Field(int x, int y, const char* signal) {
  auto* field = new blocktest::TestField;
  // Both corners are inclusive: x 300 covers 300 to 319, just inside a 320 wide screen.
  field->SetRect(DRect(x, y, x + 19, y + 9));
  field->m_Signal.FromString(signal);
  return field;
}

blocktest::TestSymbol* IntegrationTest::Symbol(int x, int y, const char* name) {
  auto* symbol = new blocktest::TestSymbol;
  symbol->SetRowOrX(x);
  symbol->SetColOrY(y);
  symbol->m_Symbol.Set(name);
  return symbol;
}

}  // namespace integration

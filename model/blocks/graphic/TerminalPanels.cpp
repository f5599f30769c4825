/*
 * Gives two terminal panels their property lists, their starting values and, for the command
 * prompt, a size in pixels. The defaults are taken from the current terminal and the screen and
 * written straight into the panel's members. The prompt stores its rows and columns but no width
 * or height of its own here: both are asked of the current codec on each call, so they follow the
 * codec in use.
 */
#include "model/blocks/graphic/TerminalPanels.h"

#include "model/blocks/BlockServices.h"

JV_IMPLEMENT_DATA_CLASS(DGrSysMonitor)
JV_IMPLEMENT_DATA_CLASS(DGrTCPIPCmdPrompt)

// ------------------------------------------------------------ system monitor

bool DGrSysMonitor::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  static constexpr WalkerRow rows[] = {Prop<DGrSysMonitor, &DGrSysMonitor::m_BgColor>(),
                                       Prop<DGrSysMonitor, &DGrSysMonitor::m_TextColor>()};
  return WalkRows(rows, object, index, entry);
}

// Without a current terminal the colours keep their values, while position and size are still set.
// On a 320 by 240 screen a key column of 43 gives a monitor 277 wide and 240 high.
void DGrSysMonitor::TakeScreenDefaults(int32_t keyColumn) {
  if (TerminalModel* terminal = GetCurrentTerminal()) {
    m_BgColor.Set(static_cast<uint32_t>(terminal->GetDefaultBackgroundColor()));
    m_TextColor.Set(static_cast<uint32_t>(terminal->GetDefaultForegroundColor()));
  }
  SetRowOrX(0);
  SetColOrY(0);
  m_xSize.Set(CurrentScreenWidth() - keyColumn);
  m_ySize.Set(CurrentScreenHeight());
}

// ------------------------------------------------------------ command prompt

const PropertyDesc DGrTCPIPCmdPrompt::kColumns{.key = "Columns", .ownerType = kTypeId};
const PropertyDesc DGrTCPIPCmdPrompt::kRows{.key = "Rows", .ownerType = kTypeId};
const PropertyDesc DGrTCPIPCmdPrompt::kEnableAccKeys{.key = "EnableAccKeys", .ownerType = kTypeId};
const PropertyDesc DGrTCPIPCmdPrompt::kAccTextField{.key = "AccTextField", .ownerType = kTypeId};

bool DGrTCPIPCmdPrompt::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  using C = DGrTCPIPCmdPrompt;
  static constexpr WalkerRow rows[] = {
      Prop<C, &C::m_TextColor>(), Prop<C, &C::m_BgColor>(),       Prop<C, &C::m_Rows>(),
      Prop<C, &C::m_Columns>(),   Prop<C, &C::m_Frame>(),         Prop<C, &C::m_EnableAccKeys>(),
      PropArray<C, &C::m_AccTextField, kAccTexts>(),
  };
  return WalkRows(rows, object, index, entry);
}

int32_t DGrTCPIPCmdPrompt::GetWidth() const {
  auto* rules = RulesOf<TextWindowRules>(CurrentCodecForType(kTypeId));
  return rules ? rules->GetWindowWidth(*this) : 0;
}

int32_t DGrTCPIPCmdPrompt::GetHeight() const {
  auto* rules = RulesOf<TextWindowRules>(CurrentCodecForType(kTypeId));
  return rules ? rules->GetWindowHeight(*this) : 0;
}

void DGrTCPIPCmdPrompt::TakeModelDefaults(bool largeModel) {
  TerminalModel* terminal = GetCurrentTerminal();
  SetRowOrX(0);
  SetColOrY(0);
  m_Frame.SetValue(kFrameRaised);
  if (terminal) {
    m_TextColor.Set(static_cast<uint32_t>(terminal->GetDefaultForegroundColor()));
    m_BgColor.Set(static_cast<uint32_t>(terminal->GetDefaultBackgroundColor()));
    // The comparison is strict: a large model exactly 320 pixels wide still takes font 1. Without
    // a terminal the font stays as it was, but rows and columns are set all the same.
    terminal->SetFontByIndex(largeModel && CurrentScreenWidth() > 320 ? 2 : 1, m_Font);
  }
  m_Columns.Set(largeModel ? 40 : 20);
  m_Rows.Set(largeModel ? 10 : 5);
  m_EnableAccKeys.Set(true);
}

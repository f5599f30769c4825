// Which panel a model gets, the registry that shares panels by name, and the
// hooks that give them to the models and the text-strip printout.
#include <vector>

#include "print/PrintContext.h"
#include "model/contents/ProjectAccess.h"
#include "model/contents/TextStrip.h"
#include "terminal/models/TerminalCapability.h"
#include "terminal/models/TerminalModel.h"
#include "terminal/models/panels/FrontPanel.h"

namespace {

// The R900 family prints its strip texts turned by 270 degrees; on screen it
// draws as every panel does.
class TurnedStripPanel : public FrontPanel {
 public:
  using FrontPanel::FrontPanel;
  // Of the layouts' panels, only those with turnedStripTexts set get this class, through
  // MakeFrontPanel.
  void DrawLabel(QPainter& painter, const QRectF& rect, const FrontPanelItem& label, double fontScale, bool frame,
                 const DTextStripContainer* strips) const override {
    // The frame flag goes in twice, the second time as the rotated argument, so the text turns
    // exactly when the caller asks for a frame.
    DrawStripText(painter, rect, label, fontScale, frame, frame, strips);
  }
};

// An entry stays in the list when its count falls to 0, so a later request for the name gets the
// same panel back with a count of 1.
struct RegistryEntry {
  std::string name;
  std::unique_ptr<FrontPanel> panel;
  int count = 0;
};

// Deleted with the program.
std::vector<RegistryEntry>& Entries() {
  static std::vector<RegistryEntry> entries;
  return entries;
}

// The owned flag tells the caller how to give the panel back and must reach ReleasePanel
// unchanged. It is true only for a panel made for this one model; a shared panel or a null answer
// leaves it false.
FrontPanel* ObtainPanel(TerminalModel& model, bool& owned) {
  owned = false;
  const PanelLayout* layout = PanelLayoutOfModel(model);
  if (!layout) return nullptr;
  if (layout->registryKey) return FrontPanelRegistry::FindOrCreate(layout->registryKey, &MakeFrontPanel, model);
  owned = true;
  return MakeFrontPanel(model).release();
}

// Deleting a shared panel here would leave its registry entry holding a freed pointer, which the
// entry would delete again at program end.
void ReleasePanel(FrontPanel* panel, bool owned) {
  if (owned) delete panel;
  else FrontPanelRegistry::Release(panel);
}

bool PrintPanelStrips(FrontPanel& panel, PrintContext& ctx, bool fillPage) {
  QPainter* painter = ctx.GetDevice().painter;
  if (!ctx.IsMeasuring() && painter) {
    double lowest = panel.PrintStrips(*painter, fillPage, GetCurrentTextStripContainer());
    // The distance from the cursor to the lowest printed edge, cut to whole pixels: a bottom of
    // 840.6 with the cursor at 300 advances by 540. Panels with vertical strips leave the cursor
    // where it is, as does a measuring pass, which draws nothing.
    int below = static_cast<int>(lowest) - ctx.GetCursorRect().top;
    if (!panel.PrintsVertically() && below > 0) ctx.AdvanceY(below);
  }
  return ctx.ContinueAnswer();
}

}  // namespace

std::unique_ptr<FrontPanel> MakeFrontPanel(TerminalModel& model) {
  const PanelLayout* layout = PanelLayoutOfModel(model);
  if (!layout) return nullptr;
  int width = 320, height = 240;
  if (TerminalScreenInfo* screen = model.GetScreenInfo()) {
    width = screen->GetWidth();
    height = screen->GetHeight();
  }
  if (layout->turnedStripTexts) return std::make_unique<TurnedStripPanel>(*layout, width, height);
  return std::make_unique<FrontPanel>(*layout, width, height);
}

// The factory and the model count only for the first request of a name. Later models of that name
// share the panel built with the first model's screen size.
FrontPanel* FrontPanelRegistry::FindOrCreate(const std::string& name, Factory factory, TerminalModel& model) {
  for (RegistryEntry& entry : Entries()) {
    if (entry.name == name) {
      ++entry.count;
      return entry.panel.get();
    }
  }
  std::unique_ptr<FrontPanel> panel = factory(model);
  if (!panel) return nullptr;
  // Growing the vector moves the entries but not the panels they point to, so pointers handed out
  // earlier stay valid.
  Entries().push_back({name, std::move(panel), 1});
  return Entries().back().panel.get();
}

void FrontPanelRegistry::Release(const FrontPanel* panel) {
  for (RegistryEntry& entry : Entries())
    if (entry.panel.get() == panel && entry.count > 0) --entry.count;
}

// A count of 0 means that the panel exists but all its users have released it.
int FrontPanelRegistry::GetCount(const std::string& name) {
  for (const RegistryEntry& entry : Entries())
    if (entry.name == name) return entry.count;
  return -1;
}

void InstallFrontPanels() {
  SetFrontPanelHooks({&ObtainPanel, &ReleasePanel});
  SetTextStripPanelPrinter(&PrintPanelStrips);
}

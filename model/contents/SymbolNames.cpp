/*
 * Converts symbol names to unique upper-case names and carries the changes over to the references
 * in the project. RemoveUnsupportedSymbols drives the sequence: it records the old names, lets the
 * container's own pass run, makes the names unique, and then passes the old and new pairs to
 * RenameSymbolReferences. References are reached only through the installed visitor.
 */
#include "model/contents/SymbolNames.h"

#include <map>

#include "model/contents/Symbol.h"
#include "model/core/DContainer.h"

namespace {

// Until a visitor is installed, RenameSymbolReferences changes nothing and returns 0.
SymbolReferenceVisitor g_visitor = nullptr;

const PropertyDesc kNameText{.key = "Name"};

std::vector<DSymbol*> SymbolsOf(DContainer& symbols) {
  std::vector<DSymbol*> list;
  DContainer::Position pos;
  for (DBase* child = symbols.GetFirstChild(pos); child; child = symbols.GetNextChild(pos))
    if (auto* symbol = dynamic_cast<DSymbol*>(child)) list.push_back(symbol);
  return list;
}

}  // namespace

void SetSymbolReferenceVisitor(SymbolReferenceVisitor visitor) { g_visitor = visitor; }

std::string UpperCaseSymbolName(const std::string& oemName) {
  StringProperty text(kNameText, oemName);
  text.MakeUpper();
  return text.Get();
}

// The first symbol of a group keeps the plain upper-case name and later ones get numbers: "Pump",
// "PUMP", "pump" become "PUMP", "PUMP1", "PUMP2".
std::vector<SymbolRename> MakeSymbolNamesUpperAndUnique(DContainer& symbols, int maxNameLength) {
  std::vector<DSymbol*> list = SymbolsOf(symbols);
  std::vector<std::string> before;
  for (DSymbol* s : list) before.push_back(s->GetName());
  // Checks the upper-case form of all current names, so a number is also skipped when a symbol not
  // yet converted, such as "pump1", would collide with it.
  auto taken = [&](const std::string& candidate) {
    for (DSymbol* s : list)
      if (UpperCaseSymbolName(s->GetName()) == candidate) return true;
    return false;
  };
  const size_t max = maxNameLength > 0 ? static_cast<size_t>(maxNameLength) : std::string::npos;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string upper = UpperCaseSymbolName(list[i]->GetName());
    int counter = 1;
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (UpperCaseSymbolName(list[j]->GetName()) != upper) continue;
      // The upper-case name with the next free number, cut so that the
      // number fits into the longest name.
      std::string candidate;
      do {
        std::string digits = std::to_string(counter++);
        candidate = upper;
        // With a longest name of 8, "ABCDEFGH" becomes "ABCDEFG1", and with counter 10 "ABCDEF10".
        if (max != std::string::npos && candidate.size() + digits.size() > max)
          candidate.resize(max > digits.size() ? max - digits.size() : 0);
        candidate += digits;
      } while (taken(candidate));
      list[j]->SetName(candidate);
      list[j]->SetModified(true);
    }
    list[i]->SetName(upper);
    list[i]->SetModified(true);
  }
  std::vector<SymbolRename> renames;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->GetName() != before[i]) renames.push_back({before[i], list[i]->GetName()});
  return renames;
}

int RenameSymbolReferences(DBase& project, const std::vector<SymbolRename>& renames) {
  if (!g_visitor || renames.empty()) return 0;
  std::map<std::string, std::string> map;
  // emplace keeps the first entry when two symbols had the same old name, so references follow the
  // earlier one.
  for (const SymbolRename& r : renames) map.emplace(r.from, r.to);
  int changed = 0;
  g_visitor(project, [&](StringProperty& name) {
    auto it = map.find(name.Get());
    if (it == map.end()) return;
    name.Set(it->second);
    ++changed;
  });
  return changed;
}

bool RemoveUnsupportedSymbols(DContainer& symbols, bool remove) {
  // Every symbol's name before anything changes: the symbols' own pass
  // already cuts and converts them.
  std::map<const DBase*, std::string> before;
  for (DSymbol* s : SymbolsOf(symbols)) before[s] = s->GetName();
  // The qualified call avoids the override in DSymbolContainer, which calls this function and
  // would recurse without end.
  bool answer = symbols.DContainer::RemoveUnsupported(remove);
  if (!remove || !TerminalUsesUpperCaseSymbolNames()) return answer;
  MakeSymbolNamesUpperAndUnique(symbols, GetSymbolCodecRules()->GetMaxNameLength());
  // The list returned above is not enough, as it starts from names the first pass may already have
  // changed; references still hold the names in before.
  std::vector<SymbolRename> renames;
  for (DSymbol* s : SymbolsOf(symbols)) {
    auto it = before.find(s);
    if (it != before.end() && it->second != s->GetName()) renames.push_back({it->second, s->GetName()});
  }
  if (DBase* project = symbols.GetOwner()) RenameSymbolReferences(*project, renames);
  return !symbols.IsEmpty();
}

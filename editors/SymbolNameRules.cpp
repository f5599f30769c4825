/*
 * Checks symbol names against the current terminal and project, and moves names in and out of edit
 * controls. The rules are looked up anew on every call, so a change of terminal takes effect at
 * once, and each lookup copes with having no terminal or codec rules. Names are compared as OEM
 * bytes, which is why the edit helpers convert at the border.
 */
#include "editors/SymbolNameRules.h"

#include <QLineEdit>

#include "model/contents/ProjectAccess.h"
#include "model/contents/Symbol.h"
#include "model/contents/SymbolContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/KeyPredicates.h"
#include "model/core/OemText.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogTemplate.h"
#include "ui/KeyFilters.h"
#include "ui/OemControls.h"

namespace {

// Without codec rules names count as case-sensitive.
bool CaseInsensitiveNames() {
  SymbolCodecRules* rules = GetSymbolCodecRules();
  return rules && rules->IsNameCaseInsensitive();
}

}  // namespace

bool IsPredefinedSymbolName(const std::string& oemName) {
  TerminalModel* terminal = GetCurrentTerminal();
  BuiltInSymbolEntry entry;
  return terminal && terminal->FindBuiltInSymbol(oemName, entry);
}

// The order decides which fault is reported when several apply: an empty name stops before any
// lookup, and a built-in name is reported as Predefined even if the project has it too.
SymbolNameFault CheckSymbolName(const std::string& oemName, bool checkExisting) {
  if (oemName.empty()) return SymbolNameFault::Empty;
  if (CaseInsensitiveNames() && oemName.find('\\') != std::string::npos) return SymbolNameFault::Backslash;
  if (IsPredefinedSymbolName(oemName)) return SymbolNameFault::Predefined;
  if (checkExisting) {
    DSymbolContainer* symbols = GetCurrentSymbolContainer();
    if (symbols && GetCurrentTerminal() && symbols->FindByName(oemName)) return SymbolNameFault::Exists;
  }
  return SymbolNameFault::None;
}

const char* SymbolNameFaultText(SymbolNameFault fault) {
  switch (fault) {
    case SymbolNameFault::None: return "";
    case SymbolNameFault::Empty: return "Symbol name may not be empty.";
    case SymbolNameFault::Backslash: return "Symbol name may not contain '\\'.";
    case SymbolNameFault::Predefined: return "Symbol name must not be same as a predefined symbol.";
    case SymbolNameFault::Exists: return "A symbol with that name already exists.";
  }
  return "";
}

int MaxSymbolNameLength() {
  SymbolCodecRules* rules = GetSymbolCodecRules();
  // Zero or a negative length from the rules also falls back to 8.
  const int length = rules ? rules->GetMaxNameLength() : 0;
  return length > 0 ? length : 8;
}

void PrepareSymbolNameEdit(QWidget* edit) {
  auto* line = qobject_cast<QLineEdit*>(edit);
  if (!line) return;
  line->setMaxLength(MaxSymbolNameLength());
  InstallEditKeyFilter(line, CaseInsensitiveNames() ? AcceptNameChar : AcceptPrintableNoBlank);
}

std::string SymbolNameEditText(const QWidget* edit) {
  // The OEM edit hands out bytes in the set its font shows, so they are converted only when that
  // font is ANSI; converting OEM bytes again would garble letters outside ASCII.
  if (auto* oem = dynamic_cast<const CQOVEditOem*>(edit))
    return HasAnsiFont(oem) ? AnsiToTerminalOem(oem->GetText()) : oem->GetText();
  auto* line = qobject_cast<const QLineEdit*>(edit);
  return line ? AnsiToTerminalOem(ToAnsi(line->text())) : std::string();
}

// The reverse of SymbolNameEditText, with the same test of the font, so a name set here reads back
// in the same set.
void SetSymbolNameEditText(QWidget* edit, const std::string& oemName) {
  if (auto* oem = dynamic_cast<CQOVEditOem*>(edit)) {
    if (HasAnsiFont(oem))
      oem->SetText(TerminalOemToAnsi(oemName));
    else
      oem->SetText(oemName);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setText(FromAnsi(TerminalOemToAnsi(oemName)));
}

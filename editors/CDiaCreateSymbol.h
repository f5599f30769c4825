#pragma once
// "Create Symbol" (157): the name under which a picture becomes a project
// symbol. Unlike the Symbol name dialog it takes the name of an existing
// symbol once the user agrees to overwrite it.

#include <optional>
#include <string>

#include "ui/CDiaGeneral.h"

class Dib;
class DProject;

class CDiaCreateSymbol : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 157;
  static constexpr int kLabel = 420;
  static constexpr int kNameEdit = 423;
  explicit CDiaCreateSymbol(QWidget* parent = nullptr);

  // The name shown at opening and, after OK, the name taken (OEM).
  void SetName(const std::string& oemName) { name_ = oemName; }
  const std::string& GetName() const { return name_; }

  void Init() override;
  void OnOK() override;

 private:
  std::string name_;
};

// Asks for a symbol name with Create Symbol: name holds the proposal and,
// after OK, the name taken (OEM bytes). False on Cancel.
bool AskCreateSymbolName(std::string& name, QWidget* parent = nullptr);

// What CreateSymbolFromPicture did.
enum class CreatedSymbol { Added, Replaced };

// Asks for a name with Create Symbol and stores the picture under it in the
// project: an existing symbol of the name takes the picture (cut to the
// screen, in the terminal's colours), else a new symbol is added. Answers
// the name (OEM), or nothing on Cancel or when the picture cannot be taken;
// *what tells whether a symbol was added or replaced. The caller tells the
// views (hint 5 for added, 6 for replaced) and marks the document modified.
std::optional<std::string> CreateSymbolFromPicture(DProject& project, const Dib& picture, QWidget* parent = nullptr,
                                                   CreatedSymbol* what = nullptr);

// Registers 157 (DialogRequest::text: the proposal in; textOut: the name).
void RegisterCreateSymbolDialog();

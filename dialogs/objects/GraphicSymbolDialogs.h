#pragma once
// The property dialogs of the objects that show symbols by name: Digital
// Symbol (145), Multisymbol (143), Static Symbol (153) and OBC (321). Each
// name is an editable combo of the project's and the terminal's symbols,
// limited and filtered by the terminal's name rules, and the frame 514
// previews the symbol whose name is being edited.

#include <memory>
#include <string>

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/Symbols.h"

class SymbolComboPreview;
class SymbolPreview;

// What the four share: the symbol combos filled and prepared, the preview.
class SymbolDialogPart {
 public:
  // combos: the dialog's symbol-name combos in field order; focusLostFirst:
  // a focus loss previews the first of them; focusHandled: false when focus
  // changes preview nothing.
  SymbolDialogPart(ObjectDialogBase& dlg, std::initializer_list<int> combos, bool focusLostFirst, bool focusHandled);
  // Ends the preview's watch before the dialog's controls go.
  ~SymbolDialogPart();
  SymbolDialogPart(const SymbolDialogPart&) = delete;
  SymbolDialogPart& operator=(const SymbolDialogPart&) = delete;
  // Fills and prepares the combos (keeping the texts loaded) and previews
  // the name.
  void Init(const std::string& previewName);
  // The name the preview shows.
  std::string PreviewName() const;
  SymbolPreview* Preview() const { return preview_; }

 private:
  ObjectDialogBase& dlg_;
  std::vector<int> combos_;
  bool focusLostFirst_, focusHandled_;
  SymbolPreview* preview_ = nullptr;
  SymbolComboPreview* routing_ = nullptr;
};

// A symbol object's dialog: the object's dialog with the symbol part.
template <class Object>
class SymbolObjectDialog : public ObjectDialog<Object> {
 public:
  SymbolObjectDialog(const ObjectDialogDesc& desc, Object& object, QWidget* parent, std::initializer_list<int> combos,
                     bool focusLostFirst, bool focusHandled)
      : ObjectDialog<Object>(desc, object, parent), symbols_(*this, combos, focusLostFirst, focusHandled) {}
  const SymbolDialogPart& Symbols() const { return symbols_; }

 protected:
  SymbolDialogPart symbols_;
};

class CDiaGrDigitalSymbol : public SymbolObjectDialog<DGrDigSymbol> {
 public:
  static constexpr int kTemplateId = 145;
  CDiaGrDigitalSymbol(DGrDigSymbol& object, QWidget* parent);

 protected:
  void AfterInit() override;
};

class CDiaGrMultisymbol : public SymbolObjectDialog<DGrMultiSymbol> {
 public:
  static constexpr int kTemplateId = 143;
  // The combo of Symbol[i].
  static constexpr int kCombos[8] = {417, 418, 420, 422, 424, 426, 428, 430};
  CDiaGrMultisymbol(DGrMultiSymbol& object, QWidget* parent);

 protected:
  void AfterInit() override;
  void StoreOwn() override;
};

class CDiaGrStaticSymbol : public SymbolObjectDialog<DGrStaticSymbol> {
 public:
  static constexpr int kTemplateId = 153;
  CDiaGrStaticSymbol(DGrStaticSymbol& object, QWidget* parent);

 protected:
  void AfterInit() override;
  void StoreOwn() override;
};

class CDiaGrOPC : public SymbolObjectDialog<DGrOPC> {
 public:
  static constexpr int kTemplateId = 321;
  CDiaGrOPC(DGrOPC& object, QWidget* parent);

 protected:
  void AfterInit() override;
  bool ExchangeOwn(bool save) override;
};

/*
 * Declares a form view that owns a FunctionKeyEditor and is also its Host, so calls run both ways:
 * the form's virtuals go to the editor, and the editor's requests come back to the form and the
 * document.
 */
#pragma once
// The project's function keys (view kind 1): one row per key number of the
// terminal's global ranges, and the key editor below.

#include <memory>
#include <string>

#include "ui/CFormViewGeneral.h"
#include "views/FunctionKeyEditor.h"

class CJVWinDoc;

class CViewFKey : public CFormViewGeneral, public FunctionKeyEditor::Host {
 public:
  static constexpr int kTemplateId = 423;

  explicit CViewFKey(CJVWinDoc& doc);
  ~CViewFKey() override;

  void Init() override;
  void RegisterLayout() override;
  bool Validate() override;
  void Store() override;
  std::string GetPrintTitle() const override;
  QTreeWidget* GetListCtrl() override;
  void OnUpdate(QWidget* sender, int hint, const void* hintObject) override;

  FunctionKeyEditor& Editor() { return *editor_; }

  // FunctionKeyEditor::Host
  bool ConfirmDiscard() override { return CFormViewGeneral::ConfirmDiscard(); }
  // The base class must be named here, as a plain call would find this same override and recurse
  // without end.
  bool ApplyChanges() override { return CFormViewGeneral::ApplyChanges(); }
  void ShowModified(bool modified) override { CFormViewGeneral::ShowModified(modified); }
  bool IsModified() const override { return CFormViewGeneral::IsModified(); }
  void SendHint(int hint, const void* object, bool own) override;
  void MarkDocumentModified() override;

 private:
  CJVWinDoc& doc_;
  // Destroyed before the base classes the editor refers to.
  std::unique_ptr<FunctionKeyEditor> editor_;
};

void RegisterFunctionKeyView();

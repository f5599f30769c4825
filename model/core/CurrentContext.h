#pragma once
// How every part of the program reaches the current project and what belongs
// to it: its terminal model, its PLC driver and its tag link. The root object
// installs itself as the provider; tests install a fixed context.

#include <cstdint>

class DMain;
class DProject;
class TerminalModel;
class DPLCDriver;
class IONameSource;
class DefaultColorTable;

class CurrentContext {
 public:
  virtual ~CurrentContext() = default;
  virtual DMain* Main() = 0;
  virtual DProject* Project() = 0;
  virtual TerminalModel* Terminal() = 0;
  virtual DPLCDriver* Driver() = 0;
  // The project's tag link, as the name source of its I/O names.
  virtual IONameSource* TagLink() = 0;
  // Makes another terminal model the current project's for a moment (the
  // terminal-change pass tests properties under the new terminal) and answers
  // the previous one, which the caller puts back.
  virtual TerminalModel* SwapProjectTerminal(TerminalModel* terminal) = 0;
  // The current project's default colour table, or null when it has none.
  virtual DefaultColorTable* ColorTable() = 0;
  // Makes a project (null allowed) the current one and answers the previous
  // one; a context without projects of its own changes nothing.
  virtual DProject* ReplaceProject(DProject* project) { return nullptr; }

  // Installs the provider (null: no current project at all). Not owned.
  static void Install(CurrentContext* context);
  static CurrentContext* Installed();
};

DMain* GetCurrentMain();
DProject* GetCurrentProject();
TerminalModel* GetCurrentTerminal();
DPLCDriver* GetCurrentDriver();
IONameSource* GetCurrentTagLink();
DefaultColorTable* GetCurrentColorTable();
// ReplaceProject of the installed context (null without one).
DProject* ReplaceCurrentProject(DProject* project);

// Makes a project current for a scope and puts the previous one back on
// every way out.
class CurrentProjectScope {
 public:
  explicit CurrentProjectScope(DProject* project) : previous_(ReplaceCurrentProject(project)) {}
  ~CurrentProjectScope() { ReplaceCurrentProject(previous_); }
  CurrentProjectScope(const CurrentProjectScope&) = delete;
  CurrentProjectScope& operator=(const CurrentProjectScope&) = delete;
  // Leaves another project current at the end.
  void KeepAtEnd(DProject* project) { previous_ = project; }

 private:
  DProject* previous_;
};

// The conversion context of the project-wide passes after a driver or terminal
// change: the old driver (whose notation addresses are converted from) and a
// model of the old terminal (whose rules objects are compared with the new
// ones). Both null outside such a pass; the setters answer what they set.
DPLCDriver* GetConversionDriver();
DPLCDriver* SetConversionDriver(DPLCDriver* driver);
TerminalModel* GetConversionTerminal();
TerminalModel* SetConversionTerminal(TerminalModel* terminal);

// The reading of a project file, from its first byte to the end of the pass
// that ends it: each reading has a number of its own (0 outside one), by
// which an object placed as it was read knows that the pass that ends the
// same reading may leave it where it is (DGrObject::IsPlacedAsRead).
uint32_t CurrentProjectReading();
class ProjectReadingScope {
 public:
  ProjectReadingScope();
  ~ProjectReadingScope();
  ProjectReadingScope(const ProjectReadingScope&) = delete;
  ProjectReadingScope& operator=(const ProjectReadingScope&) = delete;

 private:
  uint32_t previous_;
};

// A context whose members are set directly: for tests and for work on a
// project outside the root object. Installs itself for its lifetime and puts
// the previous provider back when it ends.
class FixedContext : public CurrentContext {
 public:
  FixedContext();
  ~FixedContext() override;
  FixedContext(const FixedContext&) = delete;
  FixedContext& operator=(const FixedContext&) = delete;

  DMain* Main() override { return main_; }
  DProject* Project() override { return project_; }
  TerminalModel* Terminal() override { return terminal_; }
  DPLCDriver* Driver() override { return driver_; }
  IONameSource* TagLink() override { return tagLink_; }
  TerminalModel* SwapProjectTerminal(TerminalModel* terminal) override {
    TerminalModel* previous = terminal_;
    terminal_ = terminal;
    return previous;
  }

  void SetMain(DMain* m) { main_ = m; }
  void SetProject(DProject* p) { project_ = p; }
  DProject* ReplaceProject(DProject* p) override {
    DProject* previous = project_;
    project_ = p;
    return previous;
  }
  void SetTerminal(TerminalModel* t) { terminal_ = t; }
  void SetDriver(DPLCDriver* d) { driver_ = d; }
  void SetTagLink(IONameSource* l) { tagLink_ = l; }
  DefaultColorTable* ColorTable() override { return colorTable_; }
  void SetColorTable(DefaultColorTable* t) { colorTable_ = t; }

 private:
  CurrentContext* previous_;
  DMain* main_ = nullptr;
  DProject* project_ = nullptr;
  TerminalModel* terminal_ = nullptr;
  DPLCDriver* driver_ = nullptr;
  IONameSource* tagLink_ = nullptr;
  DefaultColorTable* colorTable_ = nullptr;
};

/*
 * Serves two interfaces with one object: ProjectAccess for code that asks for single members, and
 * ProjectServices for the steps run on a whole project. Some answers come straight from the
 * project, others from a member that is looked up by slot and class. The transfer and printout
 * helpers are part of the object and work on the same project.
 */
#pragma once
// What a project does with its member classes in view: the project access
// (its members by class, for the accessors and the root object) and the
// member steps of the project's passes (driver configuration, port
// selection, LEDs beyond the terminal, block consistency, the project-wide
// rules of the project test, the port and driver synchronisation of older
// projects, the old text project file).

#include <istream>

#include "model/contents/ProjectAccess.h"
#include "model/core/DProject.h"
#include "model/project/ProjectPrintout.h"
#include "model/project/ProjectTransfer.h"

// Keeps no member pointers: a getter asks the project anew, so an answer is good only until that
// member, terminal or driver is replaced.
class ProjectMembers : public ProjectAccess, public ProjectServices {
 public:
  explicit ProjectMembers(DProject& project);

  // The caller owns the result, and the project has to outlive it.
  static std::unique_ptr<ProjectServices> Make(DProject& project);

  // ProjectAccess.
  DBase* GetProjectObject() override { return &project_; }
  bool CreateMembers() override { return project_.CreateMembers(); }
  TerminalModel* GetTerminal() override { return project_.GetTerminal(); }
  TerminalModel* SwapTerminal(TerminalModel* terminal) override { return project_.SwapTerminal(terminal); }
  DPLCDriver* GetDriver() override { return project_.GetDriver(); }
  IONameSource* GetTagLink() override { return project_.GetTagLink(); }
  DefaultColorTable* GetColorTable() override { return project_.GetColorTable(); }
  DSetup* GetSetup() override;
  DSetupSystemSignals* GetSetupSystemSignals() override;
  DSetupIndex* GetSetupIndex() override;
  DSetupClock* GetSetupClock() override;
  DSetupCountry* GetSetupCountry() override;
  DSetupOnline* GetSetupOnline() override;
  DSetupAlarm* GetSetupAlarm() override;
  DSetupUI* GetSetupUI() override;
  DSetupNetServices* GetNetServices() override;
  DSetupNetConnections* GetNetConnections() override;
  DSetupNetAccounts* GetNetAccounts() override;
  DSetupExpansionPorts* GetExpansionPorts() override;
  DSetupPrinter* GetSetupPrinter() override;
  DSetupDataBuffert* GetSetupDataBuffert() override;
  DSetupDisk* GetSetupDisk() override;
  DBlockContainer* GetBlockContainer() override;
  DAlarmContainer* GetAlarmContainer() override;
  DAlarmGroupContainer* GetAlarmGroupContainer() override;
  DPassword* GetPassword() override;
  DTimeChContainer* GetTimeChContainer() override;
  DKeyContainer* GetKeyContainer() override;
  DLEDContainer* GetLEDContainer() override;
  DSymbolContainer* GetSymbolContainer() override;
  DTextStripContainer* GetTextStripContainer() override;
  DTextLibrary* GetTextLibrary() override;
  bool GetClockFormats(std::string& dateFormat, std::string& timeFormat) override;
  DDriverConfig* GetDriverConfig() override;
  int32_t GetDefaultVNTPStation() override;
  bool GetVNTPClient(VNTPClientInfo& info) override;
  int32_t GetPLCPortSetting() override;

  // ProjectServices.
  void ApplyDriverConfig() override;
  void LoadDriverConfig() override;
  // Also the last step of FitToTerminal, and part of SyncDriverAndPorts(1) when the terminal has
  // port rules.
  void RecheckPortSelection() override;
  bool RemoveLEDsBeyondTerminal(bool remove) override;
  void FitToTerminal() override;
  void FinishBlocksAsRead() override;
  bool AnyBlockInconsistent() override;
  int CountTrends() override;
  bool ValidateProjectRules(bool result) override;
  bool SyncDriverAndPorts(int flag) override;
  bool SuspendSymbolSizes(bool suspend) override;
  bool ReadOldSetupPass(std::istream& stream) override;
  bool LoadOldTextProject(std::istream& stream) override;
  bool ReadsOldTextProjects() const override { return true; }
  // Points into this object, so the caller neither deletes it nor keeps it longer than the object.
  ProjectTransferSteps* GetTransferSteps() override { return &transfer_; }
  // Uses the same printout that GetPrintout() hands out, so what was set there counts for this
  // print.
  bool PrintProjectBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    return printout_.PrintBody(ctx, extent, options);
  }
  ProjectPrintout& GetPrintout() { return printout_; }

 private:
  template <class T>
  T* Member(DProject::Member m) const {
    // dynamic_cast passes a null through, so an empty slot and a member of another class give the
    // same answer.
    return dynamic_cast<T*>(project_.GetMember(m));
  }
  // The four rules take the verdict so far and give it back, or false when their own rule is
  // broken.
  bool ValidateJumpTargets(bool result);
  bool ValidateCompoundIO(bool result);
  bool ValidateStations(bool result);
  bool ValidatePLCPort(bool result);
  // Both rely on SyncDriverAndPorts having found a setup.
  void SyncFromPorts();
  void SyncToPorts();

  // Has to stay above the two helpers: members are initialised in the order of declaration, and
  // both are built from this reference.
  DProject& project_;
  ProjectTransfer transfer_{project_};
  ProjectPrintout printout_{project_};
};

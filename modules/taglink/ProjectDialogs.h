#pragma once
// The dialogs of the server's projects: the panel project the link works in
// (109, with New), a new project (204), the projects a tag added or deleted
// applies to (104) and the queued changes after the server's project list
// changed (105). Every list they show comes from the engine's bounded lists
// and is read under the engine's lock.

#include <deque>
#include <memory>
#include <string>

#include "modules/taglink/TagLinkDialogBase.h"
#include "modules/taglink/TagLinkRecords.h"

namespace taglink {

class CDiaNewProj : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 204;
  enum : int { kName = 204, kPath = 205, kPlcType = 1006, kOnlineChanges = 207 };
  CDiaNewProj(JVQSBInterface& engine, QWidget* parent = nullptr);

  const std::string& ProjectName() const { return name_; }
  const std::string& ProjectPath() const { return path_; }
  int OnlineChanges() const { return online_; }

 protected:
  void OnOK() override;

 private:
  JVQSBInterface& engine_;
  std::string name_, path_, plcType_;
  int online_ = 1;
};

class CDiaTagrelaySelectDBAndProj : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 109;
  enum : int { kNew = 3, kProjects = 1017 };
  CDiaTagrelaySelectDBAndProj(JVQSBInterface& engine, QWidget* parent = nullptr);

  const std::string& ChosenProjectName() const { return chosenProject_; }

 protected:
  void OnOK() override;

 private:
  void FillProjectList();
  void OnNew();

  JVQSBInterface& engine_;
  std::string chosenProject_, chosenPlcProject_;
  bool columnsMade_ = false;
};

class CDiaTagrelaySelectTagProject : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 104;
  enum : int { kProjects = 1004 };
  CDiaTagrelaySelectTagProject(JVQSBInterface& engine, CTagRequest& request, QWidget* parent = nullptr);

 protected:
  void OnOK() override;

 private:
  JVQSBInterface& engine_;
  CTagRequest& request_;
};

class CDiaTagrelaySelectMultTagProject : public TagLinkDialog {
 public:
  static constexpr int kTemplateId = 105;
  enum : int { kTags = 1010, kProjects = 1011 };
  enum : int { kColumnServerName = 2 };
  explicit CDiaTagrelaySelectMultTagProject(JVQSBInterface& engine, QWidget* parent = nullptr);

  // The copies being edited.
  const std::deque<std::unique_ptr<CTagRequest>>& WorkingQueue() const { return working_; }
  // The Action column's text of a request kind.
  static std::string ActionText(int kind);

 protected:
  void OnOK() override;

 private:
  int OnTagSelected();
  int OnProjectsSelected();

  JVQSBInterface& engine_;
  std::deque<std::unique_ptr<CTagRequest>> working_;
};

}  // namespace taglink

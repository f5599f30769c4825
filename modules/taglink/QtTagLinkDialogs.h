#pragma once
// The engine's dialogs as the module shows them. Each runs modally on the
// program's active window; without an application of widgets, or off its
// thread, each answers as its Cancel button does.

#include "modules/taglink/TagLinkDialogs.h"

namespace taglink {

class QtTagLinkDialogs : public TagLinkDialogs {
 public:
  bool AskLogin(JVQSBInterface& engine, std::string& user, std::string& password) override;
  bool SelectServerProject(JVQSBInterface& engine, std::string& projectName) override;
  bool SelectTagProjects(JVQSBInterface& engine, CTagRequest& request) override;
  bool ShowQueuedChanges(JVQSBInterface& engine) override;
  bool Configure(JVQSBInterface& engine) override;
  bool WaitForServer(JVQSBInterface& engine, ServerWait wait, const std::function<bool()>& done,
                     const std::function<void()>& cancel) override;

  // Whether a dialog can be shown now.
  static bool CanShow();
  // How long a wait on the server runs before its progress shows.
  static constexpr int kProgressDelayMs = 400;
};

}  // namespace taglink

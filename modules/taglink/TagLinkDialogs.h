#pragma once
// The engine's dialogs (login retry, project choice, the projects of a tag
// request, the queued changes, the configuration), reached through this one
// interface. Without an installed implementation each answers as its Cancel
// button does; tests install scripted ones.

#include <functional>
#include <string>

class CTagRequest;
class JVQSBInterface;

class TagLinkDialogs {
 public:
  virtual ~TagLinkDialogs() = default;
  // The login was refused: OK gives the user name and password to try.
  virtual bool AskLogin(JVQSBInterface& engine, std::string& user, std::string& password);
  // The database and project on the server: OK gives the project name.
  virtual bool SelectServerProject(JVQSBInterface& engine, std::string& projectName);
  // The server projects a tag added or deleted belongs to: fills the
  // request's project list (Cancel leaves it empty).
  virtual bool SelectTagProjects(JVQSBInterface& engine, CTagRequest& request);
  // The queued changes after the server's project list changed: OK replaces
  // the engine's queue with the edited copies and, when it is not empty,
  // requests the commit of the audit-marked requests.
  virtual bool ShowQueuedChanges(JVQSBInterface& engine);
  // The connection settings: OK has stored its fields into the engine.
  virtual bool Configure(JVQSBInterface& engine);
  // What the program waits for on the server.
  enum class ServerWait {
    Commit,   // the worker's commit
    Connect,  // a step of the interactive connect
  };
  // Waits until done, showing the wait's progress under a wait cursor and
  // offering Cancel, which calls cancel and waits on until done; the
  // program keeps answering meanwhile. True when the user cancelled.
  // Without a window: waits on the clock.
  virtual bool WaitForServer(JVQSBInterface& engine, ServerWait wait, const std::function<bool()>& done,
                             const std::function<void()>& cancel);

  // The installed dialogs (Cancel answers until one is installed). Not owned.
  static TagLinkDialogs& Get();
  static void Install(TagLinkDialogs* dialogs);
};

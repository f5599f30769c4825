/*
 * Stores class registrations as sections of an ini file, so that a class id leads to a module
 * path. Register and Unregister each open the file, gather their edits in a batch and combine the
 * result of each step with that of the final flush. FindModule reads back the InprocServer32 entry
 * that Register wrote.
 */
#include "platform/ComponentRegistry.h"

#include "platform/IniFile.h"
#include "platform/Profile.h"

namespace ComponentRegistry {

std::string Path() { return UserConfigFolder() + "/Components.ini"; }

std::string ClassSection(const CLSID& clsid) { return "CLSID\\" + GuidToString(clsid); }

bool Register(const ComponentClass& cls, const std::string& modulePath) {
  IniFile file(Path(), IniFile::Access::Private);
  const std::string clsid = GuidToString(cls.clsid);
  const std::string section = ClassSection(cls.clsid);
  bool ok = true;
  IniFile::Batch batch(file);
  auto put = [&](const std::string& s, const char* key, const std::string& value) {
    // The write stands left of && so that it still runs after an earlier failure, while ok stays
    // false.
    ok = file.WriteString(s, key, value) && ok;
  };
  for (const char* progId : {cls.progId, cls.versionIndependentProgId}) {
    put(progId, "Description", cls.description);
    put(progId, "CLSID", clsid);
  }
  put(cls.versionIndependentProgId, "CurVer", cls.progId);
  // Must come before the puts below: it drops entries left by an earlier registration, which they
  // would not overwrite.
  ok = file.DeleteSection(section) && ok;
  put(section, "Description", cls.description);
  put(section, "ProgID", cls.progId);
  put(section, "VersionIndependentProgID", cls.versionIndependentProgId);
  put(section, "Programmable", "");
  put(section, "InprocServer32", modulePath);
  put(section, "ThreadingModel", cls.threadingModel);
  put(section, "TypeLib", GuidToString(cls.typeLib));
  // Flushing here lets a failed save reach the caller; the batch's destructor would save too, but
  // has no way to report it.
  return batch.Flush() && ok;
}

bool Unregister(const ComponentClass& cls) {
  IniFile file(Path(), IniFile::Access::Private);
  const std::string clsid = GuidToString(cls.clsid);
  bool ok = true;
  IniFile::Batch batch(file);
  for (const char* progId : {cls.progId, cls.versionIndependentProgId})
    if (file.GetString(progId, "CLSID") == clsid) ok = file.DeleteSection(progId) && ok;
  ok = file.DeleteSection(ClassSection(cls.clsid)) && ok;
  return batch.Flush() && ok;
}

std::optional<std::string> FindModule(const CLSID& clsid) {
  IniFile file(Path(), IniFile::Access::Private);
  std::optional<std::string> path = file.Find(ClassSection(clsid), "InprocServer32");
  // An empty entry counts as not registered, so a returned path is never empty.
  if (path && path->empty()) return std::nullopt;
  return path;
}

}  // namespace ComponentRegistry

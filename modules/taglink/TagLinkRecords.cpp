#include "modules/taglink/TagLinkRecords.h"

#include <cstdio>

#include "modules/taglink/KeyText.h"
#include "platform/Clock.h"

using namespace keytext;

std::string CServerProject::BuildInfoString() const {
  std::string t;
  AppendKeyText(t, "PROJECTS", projectName);
  AppendKeyText(t, "PATH", path);
  AppendKeyText(t, "PLCMODEL", plcModel);
  AppendKeyText(t, "DRIVERPATH", driverPath);
  AppendKeyText(t, "TERMINAL", terminal);
  AppendKeyLong(t, "ID", id);
  AppendKeyLong(t, "PLCID", plcId);
  AppendKeyInt(t, "LEVEL", level);
  return t;
}

void CServerProject::ParseInfoString(const std::string& text) {
  projectName = GetKeyText(text, "PROJECTS");
  path = GetKeyText(text, "PATH");
  plcModel = GetKeyText(text, "PLCMODEL");
  driverPath = GetKeyText(text, "DRIVERPATH");
  terminal = GetKeyText(text, "TERMINAL");
  id = GetKeyInt(text, "ID");
  plcId = GetKeyInt(text, "PLCID");
  level = GetKeyInt(text, "LEVEL");
}

void AppendProjectKeys(std::string& t, int n, const CServerProject& p, bool withModel) {
  std::string k = std::to_string(n);
  AppendKeyText(t, k + "_PROJECTS", p.projectName);
  if (withModel) AppendKeyText(t, k + "_PLCMODELLIST", p.plcModel);
  AppendKeyText(t, k + "_PATH", p.path);
  AppendKeyLong(t, k + "_ID", p.id);
  AppendKeyLong(t, k + "_PLCID", p.plcId);
  AppendKeyInt(t, k + "_LEVEL", p.level);
}

std::unique_ptr<CServerProject> ParseProjectKeys(const std::string& text, int n, bool withModel) {
  std::string k = std::to_string(n);
  std::string name = GetKeyText(text, k + "_PROJECTS");
  if (name.empty()) return nullptr;
  auto p = std::make_unique<CServerProject>();
  p->projectName = name;
  if (withModel) p->plcModel = GetKeyText(text, k + "_PLCMODELLIST");
  p->path = GetKeyText(text, k + "_PATH");
  p->id = GetKeyInt(text, k + "_ID");
  p->plcId = GetKeyInt(text, k + "_PLCID");
  p->level = GetKeyInt(text, k + "_LEVEL");
  return p;
}

RequestTime RequestTime::Now() {
  Clock::LocalTime t = Clock::Get().NowLocal();
  RequestTime r;
  r.year = static_cast<int16_t>(t.year);
  r.month = static_cast<int16_t>(t.month);
  r.dayOfWeek = static_cast<int16_t>(t.weekday);
  r.day = static_cast<int16_t>(t.day);
  r.hour = static_cast<int16_t>(t.hour);
  r.minute = static_cast<int16_t>(t.minute);
  r.second = static_cast<int16_t>(t.second);
  return r;
}

CTagRequest::CTagRequest() : time(RequestTime::Now()) {}

CTagRequest::CTagRequest(const CTagRequest& other) { *this = other; }

CTagRequest& CTagRequest::operator=(const CTagRequest& other) {
  if (this == &other) return *this;
  recordId = other.recordId;
  device = other.device;
  addressNumber = other.addressNumber;
  previousServerName = other.previousServerName;
  projects.clear();
  for (const auto& p : other.projects) projects.push_back(std::make_unique<CServerProject>(*p));
  datatype = other.datatype;
  serverDatatype = other.serverDatatype;
  secondNumber = other.secondNumber;
  plcId = other.plcId;
  tagId = other.tagId;
  io = other.io;
  localName = other.localName;
  description = other.description;
  serverName = other.serverName;
  remark = other.remark;
  kind = other.kind;
  time = other.time;
  audit = other.audit;
  return *this;
}

std::string CTagRequest::BuildAuditString() const {
  std::string t;
  AppendKeyText(t, "LN", localName);
  AppendKeyText(t, "TGRN", serverName);
  AppendKeyText(t, "OLDTGRN", previousServerName);
  AppendKeyText(t, "IO", io);
  AppendKeyText(t, "DATATYPE", device);
  AppendKeyInt(t, "IOADDR", addressNumber);
  AppendKeyText(t, "DESCR", description);
  AppendKeyInt(t, "CTYPE", kind);
  AppendKeyLong(t, "DTYPE", datatype);
  AppendKeyLong(t, "M_PLCID", plcId);
  AppendKeyLong(t, "M_ID", recordId);
  AppendKeyInt(t, "AUDIT", audit);
  AppendKeyText(t, "REMARK", remark);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  AppendKeyText(t, "TIME", stamp);
  int n = 1;
  for (const auto& p : projects) AppendProjectKeys(t, n++, *p, false);
  return t;
}

std::unique_ptr<CTagRequest> CTagRequest::ParseAuditString(const std::string& text) {
  auto r = std::make_unique<CTagRequest>();
  r->localName = GetKeyText(text, "LN");
  r->serverName = GetKeyText(text, "TGRN");
  r->previousServerName = GetKeyText(text, "OLDTGRN");
  r->io = GetKeyText(text, "IO");
  r->device = GetKeyText(text, "DATATYPE");
  r->addressNumber = GetKeyInt(text, "IOADDR");
  r->description = GetKeyText(text, "DESCR");
  r->kind = GetKeyInt(text, "CTYPE");
  r->datatype = GetKeyLong(text, "DTYPE");
  r->plcId = GetKeyLong(text, "M_PLCID");
  r->recordId = GetKeyLong(text, "M_ID");
  r->audit = GetKeyInt(text, "AUDIT");
  r->remark = GetKeyText(text, "REMARK");
  std::string stamp;
  int y, mo, d, h, mi, s;
  if (FindKey(text, "TIME", stamp) && std::sscanf(stamp.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    r->time.year = static_cast<int16_t>(y);
    r->time.month = static_cast<int16_t>(mo);
    r->time.day = static_cast<int16_t>(d);
    r->time.hour = static_cast<int16_t>(h);
    r->time.minute = static_cast<int16_t>(mi);
    r->time.second = static_cast<int16_t>(s);
  }
  for (int n = 1; auto p = ParseProjectKeys(text, n, false); ++n) r->projects.push_back(std::move(p));
  return r;
}

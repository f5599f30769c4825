/*
 * Turns project entries and tag requests into key texts and back. Tables of member pointers drive
 * both directions: AppendFields and ParseFields walk the same table, so a key added there is both
 * written and read. A request's text holds its own fields, then the time, then its projects under
 * numbered keys, and ParseAuditString rebuilds a request from these three parts.
 */
#include "modules/taglink/TagLinkRecords.h"

#include <cstdio>

#include "modules/taglink/KeyText.h"
#include "platform/Clock.h"

using namespace keytext;

namespace {

// One key of a record's text: a text member or a number member. The tables
// keep the order in which the keys stand in the texts.
template <class T>
struct KeyField {
  // A row sets exactly one of the two member pointers. The loops test text first and otherwise go
  // through number, so a row with neither would use a null member pointer.
  const char* key;
  std::string T::*text = nullptr;
  int32_t T::*number = nullptr;
  bool withModelOnly = false;  // only in the texts that carry the PLC model list
};

// The prefix goes before each key: with "2" the row "_PATH" is written as "2_PATH".
template <class T, size_t N>
void AppendFields(std::string& t, const T& record, const KeyField<T> (&fields)[N], const std::string& prefix = "",
                  bool withModel = true) {
  for (const KeyField<T>& f : fields) {
    if (f.withModelOnly && !withModel) continue;
    if (f.text)
      AppendKeyText(t, prefix + f.key, record.*f.text);
    else
      AppendKeyInt(t, prefix + f.key, record.*f.number);
  }
}

// Assigns each field the table selects, so values the record held before are overwritten.
// withModel should be the same as in the call that wrote the text.
template <class T, size_t N>
void ParseFields(const std::string& text, T& record, const KeyField<T> (&fields)[N], const std::string& prefix = "",
                 bool withModel = true) {
  for (const KeyField<T>& f : fields) {
    if (f.withModelOnly && !withModel) continue;
    if (f.text)
      record.*f.text = GetKeyText(text, prefix + f.key);
    else
      record.*f.number = GetKeyInt(text, prefix + f.key);
  }
}

using P = CServerProject;
const KeyField<P> kInfoFields[] = {
    {"PROJECTS", &P::projectName}, {"PATH", &P::path},           {"PLCMODEL", &P::plcModel},
    {"DRIVERPATH", &P::driverPath}, {"TERMINAL", &P::terminal},  {"ID", nullptr, &P::id},
    {"PLCID", nullptr, &P::plcId},  {"LEVEL", nullptr, &P::level},
};
// The n-th project entry of an audit text or configuration string ("n_...").
const KeyField<P> kEntryFields[] = {
    {"_PROJECTS", &P::projectName},       {"_PLCMODELLIST", &P::plcModel, nullptr, true},
    {"_PATH", &P::path},                  {"_ID", nullptr, &P::id},
    {"_PLCID", nullptr, &P::plcId},       {"_LEVEL", nullptr, &P::level},
};

using R = CTagRequest;
// DATATYPE carries the device text, DTYPE the datatype number. serverDatatype, secondNumber and
// tagId have no row, so they do not survive a trip through the text.
const KeyField<R> kAuditFields[] = {
    {"LN", &R::localName},          {"TGRN", &R::serverName},          {"OLDTGRN", &R::previousServerName},
    {"IO", &R::io},                 {"DATATYPE", &R::device},          {"IOADDR", nullptr, &R::addressNumber},
    {"DESCR", &R::description},     {"CTYPE", nullptr, &R::kind},      {"DTYPE", nullptr, &R::datatype},
    {"M_PLCID", nullptr, &R::plcId}, {"M_ID", nullptr, &R::recordId},  {"AUDIT", nullptr, &R::audit},
    {"REMARK", &R::remark},
};

}  // namespace

std::string CServerProject::BuildInfoString() const {
  std::string t;
  AppendFields(t, *this, kInfoFields);
  return t;
}

void CServerProject::ParseInfoString(const std::string& text) { ParseFields(text, *this, kInfoFields); }

void AppendProjectKeys(std::string& t, int n, const CServerProject& p, bool withModel) {
  AppendFields(t, p, kEntryFields, std::to_string(n), withModel);
}

std::unique_ptr<CServerProject> ParseProjectKeys(const std::string& text, int n, bool withModel) {
  auto p = std::make_unique<CServerProject>();
  ParseFields(text, *p, kEntryFields, std::to_string(n), withModel);
  if (p->projectName.empty()) return nullptr;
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

// The projects are held by unique_ptr, so each entry needs a new copy. A field added to the class
// must be added here by hand; the copy constructor relies on this operator too.
CTagRequest& CTagRequest::operator=(const CTagRequest& other) {
  // Without this test a self-assignment would clear the very projects it is about to copy.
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
  AppendFields(t, *this, kAuditFields);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  AppendKeyText(t, "TIME", stamp);
  // The numbers start at 1 and leave no gap, because the parser counts up the same way and stops
  // at the first entry without a project name. The false leaves out the PLC model, so a parsed
  // request does not get it back.
  int n = 1;
  for (const auto& p : projects) AppendProjectKeys(t, n++, *p, false);
  return t;
}

std::unique_ptr<CTagRequest> CTagRequest::ParseAuditString(const std::string& text) {
  auto r = std::make_unique<CTagRequest>();
  ParseFields(text, *r, kAuditFields);
  std::string stamp;
  int y, mo, d, h, mi, s;
  // The stamp counts only when all six numbers are read; otherwise the request keeps the current
  // time its constructor set.
  if (FindKey(text, "TIME", stamp) && std::sscanf(stamp.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6) {
    r->time.year = static_cast<int16_t>(y);
    r->time.month = static_cast<int16_t>(mo);
    r->time.day = static_cast<int16_t>(d);
    r->time.hour = static_cast<int16_t>(h);
    r->time.minute = static_cast<int16_t>(mi);
    r->time.second = static_cast<int16_t>(s);
  }
  // Stops at the first empty project name: if entry 2 has none, entry 3 is not read even when it
  // is there.
  for (int n = 1; auto p = ParseProjectKeys(text, n, false); ++n) r->projects.push_back(std::move(p));
  return r;
}

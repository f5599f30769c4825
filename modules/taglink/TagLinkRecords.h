#pragma once
// The records of the tag-link engine's lists: a tag request (queued by the
// program, or a change read from the server), a server project entry, a PLC
// type of the server, and a server found on the network. Each is owned by
// the list that holds it; copies copy every field and every project entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CServerProject {
  std::string plcModel;  // a key of the PLC model table
  std::string projectName;
  std::string path;
  int32_t id = 0;     // node id of the project on the server
  int32_t level = 0;
  int32_t plcId = 0;
  std::string driverPath;
  std::string furtherText;  // always empty
  std::string terminal;
  int32_t furtherNumber = 0;  // always 0

  // "PROJECTS", "PATH", "PLCMODEL", "DRIVERPATH", "TERMINAL", "ID", "PLCID",
  // "LEVEL".
  std::string BuildInfoString() const;
  void ParseInfoString(const std::string& text);
};

// The keys of the n-th project entry of an audit text or configuration
// string ("2_PROJECTS", "2_PATH", ...; "2_PLCMODELLIST" only in the second).
void AppendProjectKeys(std::string& text, int n, const CServerProject& p, bool withModel);
// The n-th entry; null when its project name is empty (the list ends).
std::unique_ptr<CServerProject> ParseProjectKeys(const std::string& text, int n, bool withModel);

struct CServerPLC {
  int32_t plcId = 0;
  std::string name;
};

struct CServerInfo {
  std::string serverName;
  std::string secondName;
  std::string activeDatabase;
  int32_t count = 0;
  std::vector<std::string> databases;  // in reverse order of the record
};

// The local date and time of a request: year, month, day of week, day,
// hour, minute, second, millisecond.
struct RequestTime {
  int16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  static RequestTime Now();
};

class CTagRequest {
 public:
  CTagRequest();
  CTagRequest(const CTagRequest& other);
  CTagRequest& operator=(const CTagRequest& other);

  int32_t recordId = 0;       // node id of a change read from the server ("M_ID")
  std::string device;         // "DATATYPE"
  int32_t addressNumber = 0;  // "IOADDR"
  std::string previousServerName;  // "OLDTGRN"
  std::vector<std::unique_ptr<CServerProject>> projects;
  int32_t datatype = 0;            // "DTYPE"
  int32_t serverDatatype = 0;
  int32_t secondNumber = 0;
  int32_t plcId = 0;               // "M_PLCID"
  int32_t tagId = 0;
  std::string io;                  // "IO"
  std::string localName;           // "LN"
  std::string description;         // "DESCR"
  std::string serverName;          // "TGRN"
  std::string remark;              // "REMARK"
  int32_t kind = 0;                // "CTYPE": 1 add, 2 delete, 3 update; 11, 12, 13 failed
  RequestTime time;                // "TIME"
  int32_t audit = 0;               // "AUDIT"

  std::string BuildAuditString() const;
  // A new request from an audit text.
  static std::unique_ptr<CTagRequest> ParseAuditString(const std::string& text);
};

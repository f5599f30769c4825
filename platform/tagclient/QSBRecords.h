#pragma once
// The records that cross the tag-server client library's interface: server
// nodes, the tag record of add and look-up, the fetch records of the
// enumerations, and the result codes. All integers are little-endian; the
// structures are packed to the byte so that their sizes are the ones the
// callers allocate (90-byte nodes, 2032-byte tag records).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qsb {

// Result codes of every call.
inline constexpr int kOk = 0;
inline constexpr int kMoreData = 10;        // call again
inline constexpr int kOutOfMemory = 40;     // the caller's own code
inline constexpr int kNodeLocked = 50;      // another client holds the lock
inline constexpr int kTagExists = 90;       // a tag of that name exists
inline constexpr int kLoginFailed = 100;
inline constexpr int kNotConnected = 130;   // also: the server stayed silent
inline constexpr int kInsecure = 140;       // the connection could not be secured
inline constexpr int kDamagedAnswer = 150;  // the server's answer broke the protocol
inline constexpr int kTagNotFound = 1004;   // not in all projects / not found
inline constexpr int kSomeNotFound = 1005;  // some of the asked ids are gone

// Sync types.
inline constexpr int kSync = 10;
inline constexpr int kSyncClose = 50;

inline constexpr uint16_t kDefaultPort = 3294;

// Node types.
inline constexpr int32_t kNodeRoot = 1;
inline constexpr int32_t kNodePlcTypeFirst = 200;
inline constexpr int32_t kNodePlcTypeLast = 449;
inline constexpr int32_t kNodeProject = 500;
inline constexpr int32_t kNodePlcConnection = 5005;
inline constexpr int32_t kNodeTagRecord = 50050;  // a tag of the server's tag table (id = tag id)
inline constexpr int32_t kNodeConnectionTag = 50055;
inline constexpr int32_t kNodeKeyed = 20000;

// Change codes of a notification entry.
inline constexpr uint16_t kChangeEnd = 0;
inline constexpr uint16_t kChangeAdded = 10;
inline constexpr uint16_t kChangeChanged = 20;
inline constexpr uint16_t kChangeDeleted = 30;
inline constexpr size_t kNotifyEntrySize = 6;

// Copies a text into a zero-filled field, cut so that a terminating zero
// always fits.
inline void PutText(char* field, size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}
// The text of a field up to its first zero (never past its width).
inline std::string GetText(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n]) ++n;
  return std::string(field, n);
}

template <class T>
T ReadLE(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void WriteLE(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

#pragma pack(push, 1)

// One server node.
struct CQSBnode {
  char name[70];
  int16_t level;    // 1 project node, 2 PLC connection node
  int32_t id;
  int32_t type;
  int32_t value80;  // 1 in a new project node
  int32_t zero84;
  int16_t deleted;  // not 0: the node was deleted
};
static_assert(sizeof(CQSBnode) == 90);

// The tag record of AddQSBtags and LookUpQsbTags.
struct tAddQSBtag {
  char name[70];
  int32_t tagId;
  int32_t zero74;
  int32_t zero78;
  int32_t plcId;
  int16_t datatype;  // server datatype code
  char device[8];
  int32_t number;
  uint16_t bit;      // 0xFFFF: none
  int16_t size;
  int16_t one;
  char description[2032 - 106];
};
static_assert(sizeof(tAddQSBtag) == 2032);

// The data of a tag record node (type kNodeTagRecord), as fetched by id.
struct TagRecordData {
  char name[74];
  char description[134];
  int16_t datatype;
  char device[8];
  int32_t number;
  int16_t bit;  // -1: none
  int16_t size;
};
static_assert(sizeof(TagRecordData) == 226);

// The data of a tag node under a PLC connection (type kNodeConnectionTag).
struct ConnectionTagData {
  char name[70];  // the server's tag name
  int32_t value;  // kept as the request's second number field
  int32_t tagId;
  char description[130];
  int32_t plcId;
  char device[8];
  int32_t number;
  int16_t bit;  // -1: none
};
static_assert(sizeof(ConnectionTagData) == 226);

// The data of a project node.
struct ProjectData {
  char name[256];
  char address[62];
  char path[256];
  int16_t value;
  int16_t terminalModel;
  int16_t plcModel;
};
static_assert(sizeof(ProjectData) == 580);

// The data of a PLC connection node.
struct PlcConnectionData {
  int16_t zero;
  int32_t plcId;
};
static_assert(sizeof(PlcConnectionData) == 6);

#pragma pack(pop)

// One server record of EnumerateQSBservers: three 62-byte texts, a 32-bit
// count and that many 62-byte database names.
inline constexpr size_t kServerTextWidth = 62;
inline constexpr size_t kServerRecordHead = 3 * kServerTextWidth + 4;

// The fetch record of an enumeration: the caller's buffer and its size; the
// library writes the size it needs.
struct tBufferFetch {
  int32_t reserved0 = 0;
  uint8_t* buffer = nullptr;
  int32_t bufferSize = 0;
  int32_t reserved1 = 0;
  int32_t sizeNeeded = 0;
};

// A transaction of the server; the library keeps nothing in it.
struct QSBTransaction {
  int32_t id = 0;
};

}  // namespace qsb

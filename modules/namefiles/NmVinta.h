#pragma once
// The name-file library NMVIN32: look-ups between I/O addresses, names and
// comments in the PLC tool Vinta's name files, and ordered walks through
// them. Up to 20 files are open at once; a handle is 0 to 19, -1 when an
// open failed (errno is EACCES when the file was denied: no read permission,
// or the tool holds it for writing).
//
// Every function but nmVintaOpen answers 1 for success and 0 for failure
// (invalid handle, nothing found, end of the index, damaged file). Outputs
// are the caller's buffers of at least the sizes below; they are always
// zero-terminated and never written past those sizes.
//
// Three indexes are used: 1 (I/O order: I/O key -> name), 2 (names: name key
// -> address) and 3 (comments: comment key -> comment). Each index has its
// own cursor per handle, so walks in I/O order and in name order interleave;
// an exact look-up moves its index's cursor too. The library keeps no locks:
// callers serialise their calls.

#ifdef __cplusplus
extern "C" {
#endif

// Output sizes. An address may have seven characters (a device letter and a
// six-character number), so its buffer holds eight.
enum {
  NM_VINTA_IO_SIZE = 8,
  NM_VINTA_NAME_SIZE = 16,
  NM_VINTA_COMMENT_SIZE = 42,
};

int nmVintaOpen(const char* path);
int nmVintaClose(int handle);

int nmVintaNameToIO(int handle, const char* name, char* io);
int nmVintaIOToName(int handle, const char* io, char* name);
int nmVintaIOToComment(int handle, const char* io, char* comment);

int nmVintaIOFindGE(int handle, const char* key, char* io, char* name);
int nmVintaIOFindFirst(int handle, char* io, char* name);
int nmVintaIOFindNext(int handle, char* io, char* name);
int nmVintaIOFindPrev(int handle, char* io, char* name);
int nmVintaIOFindLast(int handle, char* io, char* name);
int nmVintaIOFindCurr(int handle, char* io, char* name);

int nmVintaNameFindGE(int handle, const char* key, char* io, char* name);
int nmVintaNameFindFirst(int handle, char* io, char* name);
int nmVintaNameFindNext(int handle, char* io, char* name);
int nmVintaNameFindPrev(int handle, char* io, char* name);
int nmVintaNameFindLast(int handle, char* io, char* name);
int nmVintaNameFindCurr(int handle, char* io, char* name);

#ifdef __cplusplus
}
#endif

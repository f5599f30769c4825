/*
 * Unpacks cabinets through libmspack functions that are looked up by name when the object is made.
 * Each IterateCabinet call starts a decompressor of its own, opens the cabinet and walks its file
 * list, asking the caller where a file goes before extracting it. The first failure ends the walk
 * with a reason in words.
 */
#include "platform/CabinetLibrary.h"

#include <mspack.h>

#include <memory>
#include <utility>

namespace {

// Serves both the error of opening and the result of extracting; a code without a text of its own
// shows its number.
std::string ErrorText(int code) {
  switch (code) {
    case MSPACK_ERR_OPEN: return "the file cannot be opened";
    case MSPACK_ERR_READ: return "the file cannot be read";
    case MSPACK_ERR_WRITE: return "a file cannot be written";
    case MSPACK_ERR_SEEK: return "the file cannot be read";
    case MSPACK_ERR_NOMEMORY: return "out of memory";
    case MSPACK_ERR_SIGNATURE: return "the file is not a cabinet";
    case MSPACK_ERR_DATAFORMAT: return "the cabinet is damaged";
    case MSPACK_ERR_CHECKSUM: return "a checksum of the cabinet is wrong";
    case MSPACK_ERR_DECRUNCH: return "the cabinet's data cannot be unpacked";
    default: return "error " + std::to_string(code);
  }
}

}  // namespace

CCabinetLibrary::CCabinetLibrary(std::string fileName) : CDynamicLibrary(std::move(fileName)) {
  LoadCabinetFunctions();
}

void CCabinetLibrary::LoadCabinetFunctions() {
  GetFunction("mspack_create_cab_decompressor", create_);
  GetFunction("mspack_destroy_cab_decompressor", destroy_);
}

bool CCabinetLibrary::IterateCabinet(const std::string& path, const FileNotification& notify,
                                     std::string& reason) const {
  if (AllFound() != 1) {
    reason = GetFileName() + " is not loaded";
    return false;
  }
  auto destroy = [this](mscab_decompressor* d) {
    if (d) destroy_(d);
  };
  // Passing a null system makes libmspack use its built-in file access.
  std::unique_ptr<mscab_decompressor, decltype(destroy)> cabd(create_(nullptr), destroy);
  if (!cabd) {
    reason = "the cabinet extractor cannot be started";
    return false;
  }
  mscabd_cabinet* cab = cabd->open(cabd.get(), path.c_str());
  if (!cab) {
    reason = ErrorText(cabd->last_error(cabd.get()));
    return false;
  }
  auto close = [&cabd](mscabd_cabinet* c) { cabd->close(cabd.get(), c); };
  // Locals are destroyed in reverse order, so on every return from here the cabinet closes while
  // its decompressor still exists.
  std::unique_ptr<mscabd_cabinet, decltype(close)> open(cab, close);
  // A cabinet of a set needs its neighbours, which this extraction does not
  // look for.
  if (cab->prevcab || cab->nextcab || (cab->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB))) {
    reason = "the cabinet continues in another cabinet";
    return false;
  }
  for (mscabd_file* file = cab->files; file; file = file->next) {
    FileInCabinet entry{file->filename ? file->filename : "", file->length};
    // Fresh for each file, so a notification that leaves it alone skips the file instead of
    // reusing the last path.
    std::string target;
    if (!notify(entry, target, reason)) return false;
    if (target.empty()) continue;
    const int error = cabd->extract(cabd.get(), file, target.c_str());
    if (error != MSPACK_ERR_OK) {
      reason = entry.name + ": " + ErrorText(error);
      return false;
    }
  }
  return true;
}

/*
 * Runs LZO1X between owned memory blocks: Compress goes from input to output, Decompress from
 * output back to input. Allocate must have provided the blocks first, and the caller fills the
 * source block before either call.
 */
#include "model/core/CompressionBuffers.h"

#include <lzo/lzo1x.h>

#include <new>

namespace {
bool LzoReady() {
  // The static local runs lzo_init once, on first use, and keeps its result.
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}
std::unique_ptr<uint8_t[]> ZeroBlock(size_t size) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]()); }
}  // namespace

size_t CompressionBuffers::WorkSize() { return LZO1X_1_MEM_COMPRESS + 16; }

bool CompressionBuffers::Allocate(size_t size) {
  Free();
  input_ = ZeroBlock(size ? size : 1);
  inputSize_ = input_ ? size : 0;
  output_ = ZeroBlock(OutputSizeFor(size));
  outputSize_ = output_ ? OutputSizeFor(size) : 0;
  work_ = ZeroBlock(WorkSize());
  if (work_) {
    const auto at = reinterpret_cast<uintptr_t>(work_.get());
    // An address with remainder 4 moves on by 12; the outer % 16 keeps an aligned address in place
    // instead of moving it by 16.
    alignedWork_ = work_.get() + ((16 - at % 16) % 16);
  }
  return input_ && output_ && alignedWork_;
}

void CompressionBuffers::Free() {
  input_.reset();
  output_.reset();
  work_.reset();
  alignedWork_ = nullptr;
  inputSize_ = outputSize_ = 0;
}

bool CompressionBuffers::Compress(size_t length, size_t& compressedLength) {
  if (!LzoReady() || !input_ || !output_ || !alignedWork_ || length > inputSize_) return false;
  lzo_uint out = outputSize_;
  const bool ok = lzo1x_1_compress(input_.get(), length, output_.get(), &out, alignedWork_) == LZO_E_OK;
  compressedLength = out;
  return ok;
}

bool CompressionBuffers::Decompress(size_t length, size_t& decompressedLength) {
  if (!LzoReady() || !input_ || !output_ || length > outputSize_) return false;
  // Goes in as the room in the input buffer and comes back as the length produced.
  lzo_uint out = inputSize_;
  const bool ok = lzo1x_decompress_safe(output_.get(), length, input_.get(), &out, nullptr) == LZO_E_OK;
  decompressedLength = out;
  return ok;
}

#pragma once
// The three memory blocks around one LZO1X compression or decompression of
// a symbol bitmap: the uncompressed data (input), the compressed data
// (output, room for the worst case of incompressible data) and the work
// memory of the compressor, aligned to 16 bytes. The only place of the
// program that calls LZO.

#include <cstddef>
#include <cstdint>
#include <memory>

class CompressionBuffers {
 public:
  CompressionBuffers() = default;
  explicit CompressionBuffers(size_t size) { Allocate(size); }
  CompressionBuffers(const CompressionBuffers&) = delete;
  CompressionBuffers& operator=(const CompressionBuffers&) = delete;
  ~CompressionBuffers() { Free(); }

  // An input buffer of size bytes, an output buffer of
  // size + size / 64 + 19 bytes and the work memory the compressor needs
  // plus 16 bytes for the alignment, all zero.
  // False when a block cannot be had (its pointer stays null).
  bool Allocate(size_t size);
  void Free();

  // Compresses the first length bytes of the input buffer into the output
  // buffer; compressedLength gets the compressed length.
  bool Compress(size_t length, size_t& compressedLength);
  // Decompresses length bytes of the output buffer into the input buffer,
  // never past its end; damaged or short data answers false.
  // decompressedLength gets the length made.
  bool Decompress(size_t length, size_t& decompressedLength);

  uint8_t* Input() { return input_.get(); }
  uint8_t* Output() { return output_.get(); }
  size_t InputSize() const { return inputSize_; }
  size_t OutputSize() const { return outputSize_; }
  uint8_t* AlignedWork() { return alignedWork_; }

  static size_t OutputSizeFor(size_t size) { return size + size / 64 + 19; }
  // 65552 bytes where pointers are 32 bits wide; the compressor's
  // dictionary holds pointers, so it is twice that on 64-bit systems.
  static size_t WorkSize();

 private:
  std::unique_ptr<uint8_t[]> input_;
  std::unique_ptr<uint8_t[]> output_;
  std::unique_ptr<uint8_t[]> work_;
  uint8_t* alignedWork_ = nullptr;
  size_t inputSize_ = 0;
  size_t outputSize_ = 0;
};

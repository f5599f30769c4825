// Writes the terminal driver images of a driver library when no delivered
// image files are embedded: the general image (type 1111) and the S-record
// image of the newer terminal (type 1112), each of the exact size and with the
// version bytes and layout that the terminal and the host rely on. They hold
// no terminal-side driver code; the library's version block says so.
//
//   driver_image 1111 <out> <size> <major> <minor> <patch>
//   driver_image 1112 <out> <size> <driver name>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "driver_image: %s\n", message.c_str());
  std::exit(1);
}

long Number(const char* text) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v < 0) Die(std::string("not a number: ") + text);
  return v;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Die("cannot write " + path);
}

std::string GeneralImage(long size, int major, int minor, int patch) {
  if (size < 256) Die("the general image needs at least 256 bytes");
  std::string image(static_cast<size_t>(size), '\xFF');
  image[0] = static_cast<char>(major);
  image[1] = static_cast<char>(minor);
  image[2] = static_cast<char>(patch);
  for (int i = 3; i < 7; ++i) image[i] = 0;
  image[7] = 2;
  // 17 entry addresses (big-endian), all 0: there is no code to enter.
  for (int i = 8; i < 76; ++i) image[i] = 0;
  return image;
}

// One S-record line: type, byte count, address, data, checksum, CR LF.
std::string Record(char type, uint32_t address, int addressBytes, const std::vector<uint8_t>& data) {
  static const char* hex = "0123456789ABCDEF";
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(addressBytes + data.size() + 1));
  for (int i = addressBytes - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  bytes.push_back(static_cast<uint8_t>(~sum & 0xFF));
  std::string line = {'S', type};
  for (uint8_t b : bytes) {
    line += hex[b >> 4];
    line += hex[b & 15];
  }
  return line + "\r\n";
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// S2 data records of exactly `chars` characters in all, data bytes 0xFF.
std::string DataRecords(long chars) {
  constexpr long kMaxData = 32;
  constexpr long kOverhead = 14;  // "S2", count, 3 address bytes, checksum, CR LF
  if (chars == 0) return {};
  if (chars % 2 != 0) Die("data records need an even number of characters");
  long lines = (chars + (kOverhead + 2 * kMaxData) - 1) / (kOverhead + 2 * kMaxData);
  long data = (chars - kOverhead * lines) / 2;
  if (data < lines) Die("image size cannot be reached with data records");
  std::string out;
  uint32_t address = 0;
  for (long i = 0; i < lines; ++i) {
    long n = data / lines + (i < data % lines ? 1 : 0);
    out += Record('2', address, 3, std::vector<uint8_t>(static_cast<size_t>(n), 0xFF));
    address += static_cast<uint32_t>(n);
  }
  return out;
}

std::string TerminalImage(long size, const std::string& driverName) {
  const std::string head1 = Record('0', 0, 2, Text(driverName));
  const std::string head2 = Record('0', 0, 2, Text("bootv101"));
  const std::string end = Record('8', 0, 3, {});
  const std::string boot = "BBOOTV101\r\n";
  const long fixed = static_cast<long>(head1.size() + end.size() + boot.size() + head2.size() + end.size());
  // The boot loader section gets a fixed share, the driver section the rest.
  const long bootData = 64 * (14 + 2 * 32);
  const long driverData = size - fixed - bootData;
  if (driverData < 16) Die("S-record image too small");
  std::string image = head1 + DataRecords(driverData) + end + boot + head2 + DataRecords(bootData) + end;
  if (static_cast<long>(image.size()) != size) Die("S-record image size mismatch");
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 7 && std::string(argv[1]) == "1111") {
    Write(argv[2], GeneralImage(Number(argv[3]), static_cast<int>(Number(argv[4])),
                                static_cast<int>(Number(argv[5])), static_cast<int>(Number(argv[6]))));
    return 0;
  }
  if (argc >= 5 && std::string(argv[1]) == "1112") {
    Write(argv[2], TerminalImage(Number(argv[3]), argv[4]));
    return 0;
  }
  Die("usage: driver_image 1111 <out> <size> <major> <minor> <patch> | 1112 <out> <size> <name>");
}

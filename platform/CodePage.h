#pragma once
// The two character sets of the program. The user interface and the project
// use the ANSI code page (Windows-1252); the terminal shows text in an OEM code
// page (437, 850, 852 or 866) with its own bitmap fonts. Texts are byte strings
// in one of these pages, one byte per character.
//
// A conversion never fails and never changes the length of a text: a
// character that the target page lacks becomes its letter without the accent
// when the target has that letter, otherwise '?'. Characters that both pages
// have convert exactly, so they survive a round trip. The tables come from the
// system's iconv and are built once, on first use, from any thread.

#include <string>
#include <string_view>

namespace CodePage {

inline constexpr int kAnsi = 1252;
inline constexpr int kDefaultOem = 850;

// True for 437, 850, 852 and 866.
bool IsOemCodePage(int codePage);

// The process-wide current OEM code page (850 until set), the page of the
// current terminal's character set. Setting a page that is not an OEM page
// keeps the current one and answers false.
int GetCurrentOem();
bool SetCurrentOem(int oemCodePage);

// ANSI <-> OEM for a given OEM page; a page that is not an OEM page is taken
// as the current one.
std::string AnsiToOem(std::string_view ansi, int oemCodePage);
std::string OemToAnsi(std::string_view oem, int oemCodePage);
char AnsiToOemChar(char ansi, int oemCodePage);
char OemToAnsiChar(char oem, int oemCodePage);

// The same in the current OEM page.
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

// In-place forms for fixed buffers (the length stays the same).
void AnsiToOemInPlace(char* text, size_t length, int oemCodePage);
void OemToAnsiInPlace(char* text, size_t length, int oemCodePage);

// ANSI <-> UTF-8, for the edges where text meets Qt or the file system.
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the control characters U+0081 and so on, as on the original
// platform, so every ANSI text survives AnsiToUtf8 then Utf8ToAnsi unchanged.
// Utf8ToAnsi gives one byte per character: a best fit or '?' for a character
// that Windows-1252 lacks, and '?' for each byte of a malformed sequence.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// OEM <-> UTF-8 in a given OEM page (terminal text shown or typed in the
// user interface without going through ANSI).
std::string OemToUtf8(std::string_view oem, int oemCodePage);
std::string Utf8ToOem(std::string_view utf8, int oemCodePage);

}  // namespace CodePage

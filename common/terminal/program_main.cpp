/*
 * Runs a command line's Run on UTF-8 arguments: RunProgram gathers them, points into them and
 * hands the pointers on. Elsewhere argv is copied as it is. On Windows the wide command line is
 * split and converted, and while Run works, std::cout and std::cerr write through a ConsoleBuffer
 * in UTF-16 when they reach a console.
 */
#include "common/terminal/program_main.h"

#include <iostream>
#include <memory>

#include "common/terminal/console_buffer.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// (shellapi.h needs the declarations of windows.h first.)
#include <shellapi.h>
#endif

namespace common::terminal {
namespace {

#ifdef _WIN32

std::string Utf8Of(std::wstring_view text) {
  if (text.empty()) return {};
  // A first call without a buffer returns how many bytes the UTF-8 text needs; the second fills a
  // string of that size.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// argc and argv go unused here: the wide command line gives the same arguments without the ANSI
// code page's losses.
std::vector<std::string> ProgramArguments(int, char**) { return Utf8Arguments(GetCommandLineW()); }

// A standard stream that goes to a console: written in UTF-16, with the
// escapes of the progress bar understood, until the program ends.
class ConsoleStream {
 public:
  ConsoleStream(std::ostream& stream, DWORD handle_id) : stream_(stream), console_(GetStdHandle(handle_id)) {
    // A stream redirected to a file or pipe has no console mode, so it keeps its own buffer and
    // passes the UTF-8 bytes on unchanged.
    if (console_ == INVALID_HANDLE_VALUE || console_ == nullptr || GetConsoleMode(console_, &mode_) == 0) return;
    SetConsoleMode(console_, mode_ | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    buffer_ = std::make_unique<ConsoleBuffer>([console = console_](std::string_view text) {
      const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(length), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
      DWORD written = 0;
      return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    });
    // Text the old buffer still holds goes out before the swap, which keeps the output in order.
    stream_.flush();
    previous_ = stream_.rdbuf(buffer_.get());
  }
  // Flushes what the ConsoleBuffer holds while it is still installed, then puts back the old
  // buffer and the console mode.
  ~ConsoleStream() {
    if (!buffer_) return;
    stream_.flush();
    stream_.rdbuf(previous_);
    SetConsoleMode(console_, mode_);
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

 private:
  std::ostream& stream_;
  HANDLE console_;
  DWORD mode_ = 0;
  std::unique_ptr<ConsoleBuffer> buffer_;
  std::streambuf* previous_ = nullptr;
};

int RunOnConsoles(const std::vector<const char*>& argv, ProgramRun run) {
  const ConsoleStream out(std::cout, STD_OUTPUT_HANDLE);
  const ConsoleStream err(std::cerr, STD_ERROR_HANDLE);
  return run(static_cast<int>(argv.size()), argv.data(), std::cout, std::cerr);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

int RunOnConsoles(const std::vector<const char*>& argv, ProgramRun run) {
  return run(static_cast<int>(argv.size()), argv.data(), std::cout, std::cerr);
}

#endif

}  // namespace

#ifdef _WIN32
std::vector<std::string> Utf8Arguments(std::wstring_view command_line) {
  // CommandLineToArgvW reads up to a terminating null, which a string_view need not have.
  const std::wstring terminated(command_line);
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(CommandLineToArgvW(terminated.c_str(), &count),
                                                             &LocalFree);
  std::vector<std::string> arguments;
  // A null result from CommandLineToArgvW leaves the list empty.
  for (int index = 0; wide && index < count; ++index) arguments.push_back(Utf8Of(wide.get()[index]));
  return arguments;
}
#endif

int RunProgram(int argc, char** argv, ProgramRun run) {
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  // The pointers stay valid while arguments lives, which is until run returns.
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return RunOnConsoles(pointers, run);
}

}  // namespace common::terminal

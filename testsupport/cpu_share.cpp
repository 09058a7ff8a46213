// cpu_share PROGRAM [SECONDS]: starts PROGRAM in a real window on the X
// server named by DISPLAY, rests the pointer in the middle of its window,
// and after a second to settle measures for SECONDS (10 by default) how
// much of one core the program uses, all its threads together. Prints one
// line, for example "velmiro: 3.1% of one core over 10.0 s", and ends the
// program. The window is found by its caption, the program's name in
// capitals. Exit status 1 when the program does not run the whole time.

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "x11_session.h"

namespace {

constexpr double kWindowWaitSeconds = 10.0;
constexpr double kSettleSeconds = 1.0;
constexpr double kDefaultSeconds = 10.0;
constexpr double kExitWaitSeconds = 5.0;
constexpr int kStateField = 3;
constexpr int kUserTimeField = 14;  // then the system time (man 5 proc)

// CPU time the process has used so far, user and system, all threads, in
// seconds; negative once it has ended.
double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return -1;
  // The command name in parentheses may hold spaces: count fields after it.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long ticks = 0;
  for (int number = kStateField; number <= kUserTimeField + 1 && fields >> field; ++number) {
    const bool ended = field == "Z" || field == "X";
    if (number == kStateField && ended) return -1;
    if (number >= kUserTimeField) ticks += std::atoll(field.c_str());
  }
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Caption(const std::string& name) {
  std::string caption = name;
  for (char& c : caption) c = char(std::toupper(static_cast<unsigned char>(c)));
  return caption;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: cpu_share PROGRAM [SECONDS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string name = BaseName(path);
  const double seconds = argc == 3 ? std::atof(argv[2]) : kDefaultSeconds;
  if (!(seconds > 0)) {
    std::fprintf(stderr, "cpu_share: SECONDS must be a number > 0\n");
    return 2;
  }
  x11::Session session;
  if (!session.Ok()) {
    std::fprintf(stderr, "cpu_share: cannot connect to the X server (DISPLAY)\n");
    return 1;
  }
  x11::Process program = x11::Start(path);
  const unsigned long window =
      program.pid > 0 ? session.FindWindow(Caption(name), kWindowWaitSeconds) : 0;
  if (window == 0) {
    std::fprintf(stderr, "cpu_share: %s showed no window\n%s", name.c_str(),
                 x11::ReadStderr(program).c_str());
    return 1;
  }
  // Via a corner, so that the pointer surely moves even if it already rests
  // in the middle of the new window: the program gets a motion to steer by.
  const x11::Image picture = session.Capture(window);
  session.MovePointer(window, 0, 0);
  session.MovePointer(window, picture.width / 2, picture.height / 2);
  session.Sync();
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));

  const double cpuBefore = CpuSeconds(program.pid);
  const auto wallBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpuAfter = CpuSeconds(program.pid);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  if (cpuBefore < 0 || cpuAfter < 0) {
    std::fprintf(stderr, "cpu_share: %s ended during the measurement\n%s", name.c_str(),
                 x11::ReadStderr(program).c_str());
    return 1;
  }
  std::printf("%s: %.1f%% of one core over %.1f s\n", name.c_str(),
              100.0 * (cpuAfter - cpuBefore) / wall, wall);
  kill(program.pid, SIGTERM);
  x11::WaitExit(program, kExitWaitSeconds);
  return 0;
}

/*
 * Finds a prefix's server process and reads its CPU time, both from /proc. FindWineserver builds
 * the folder name from the prefix's device and inode, then looks for a wineserver whose current
 * directory ends in it. Its result can go straight to ProcessCpuSeconds, which answers -1 for the
 * 0 that means not found.
 */
#include "bench/wineserver_cpu.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int FindWineserver(const std::string& prefix) {
  struct stat info;
  if (stat(prefix.c_str(), &info) != 0) return 0;
  char folder[64];
  // Device 0x801 and inode 0x1a2b give "/server-801-1a2b"; the leading slash makes the later
  // suffix match cover a whole folder name.
  std::snprintf(folder, sizeof folder, "/server-%llx-%llx",
                static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  const size_t folderLength = std::strlen(folder);
  DIR* processes = opendir("/proc");
  if (!processes) return 0;
  int found = 0;
  while (dirent* entry = readdir(processes)) {
    // Entries such as "self" convert to 0 and are skipped.
    int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::string base = std::string("/proc/") + entry->d_name;
    // "wineserver", or the name of its 32- or 64-bit build.
    if (ReadText(base + "/comm").compare(0, 10, "wineserver") != 0) continue;
    char cwd[256];
    ssize_t n = readlink((base + "/cwd").c_str(), cwd, sizeof cwd - 1);
    if (n <= 0) continue;
    // readlink does not terminate what it writes, hence the byte kept free above.
    cwd[n] = '\0';
    if (static_cast<size_t>(n) >= folderLength &&
        std::strcmp(cwd + n - folderLength, folder) == 0) {
      found = pid;
      break;
    }
  }
  closedir(processes);
  return found;
}

double ProcessCpuSeconds(int pid) {
  if (pid <= 0) return -1;
  std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command name, which is in parentheses and may hold spaces.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the parenthesis and the space after it, so the first word read is field 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // State is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) system = std::strtoull(field.c_str(), nullptr, 10);
  }
  // The fields count clock ticks: 250 ticks at 100 per second are 2.5 seconds.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

#pragma once
// Running one case of a benchmark program in a fresh process of the same program, so that what
// the case measures (peak memory above all) holds nothing of the fixture or of the cases before
// it. The program's main hands "--child <case> <args...>" to the case, which prints one line of
// numbers on standard output; the parent reads them back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quillory::bench {

inline std::string selfPath() {
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return std::string(self, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The numbers the child printed, or nothing when it failed or printed none. Arguments are
// quoted for the shell; they come from the benchmark itself.
inline std::optional<std::vector<double>> runChildCase(const std::vector<std::string>& arguments) {
  std::string command = "'" + selfPath() + "' --child";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return std::nullopt;
  std::vector<double> numbers;
  double value = 0;
  while (std::fscanf(child, "%lf", &value) == 1) numbers.push_back(value);
  const int status = pclose(child);
  if (status != 0 || numbers.empty()) return std::nullopt;
  return numbers;
}

// Whether the program was started as "--child <name>" followed by `arguments` more arguments.
inline bool isChildCase(int argc, char** argv, const char* name, int arguments = 0) {
  return argc == 3 + arguments && std::string(argv[1]) == "--child" && std::string(argv[2]) == name;
}

// The benchmark program's own run, as BENCHMARK_MAIN's.
inline int runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quillory::bench

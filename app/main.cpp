/*
 * Passes the arguments, minus the program name, to the option parser, then exits with 2 on a parse
 * error, 0 after printing the usage, or RunHost's result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/HostOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseHostOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "snake: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::HostUsage().c_str(), stdout);
    return 0;
  }
  return app::RunHost(*options);
}

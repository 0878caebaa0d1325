// snake_test_server: the loopback reference server with the game's commands, for runs of
// the game against it. Prints its base address, then serves until --seconds have passed.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "framework/server/testing/ReferenceGame.h"
#include "framework/server/testing/ReferenceServer.h"

// Exits with 0 after serving or for --help, 1 if the server cannot listen, and 2 for an argument
// it does not accept.
int main(int argc, char** argv) {
  double seconds = 60;
  bool encrypted = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --seconds without a value falls through to the usage text. A value that is not a
    // number reads as 0, so the server stops at once.
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::strtod(argv[++i], nullptr);
    } else if (arg == "--encrypted") {
      encrypted = true;
    } else {
      std::cerr << "usage: snake_test_server [--seconds N] [--encrypted]\n"
                   "  serves the game server's protocol on 127.0.0.1 at a free port (registration,\n"
                   "  login, the game data and its bundle host under bundles/, the account calls and\n"
                   "  the geo-IP lookup), prints its base address and stops after N seconds (60\n"
                   "  unless given); --encrypted enciphers the calls\n";
      return arg == "--help" ? 0 : 2;
    }
  }
  framework::testing::ReferenceServer server;
  server.SetEncryptedCalls(encrypted);
  // The commands are registered before Start, so the first request already finds them.
  framework::testing::ReferenceGame game(server);
  if (!server.Start()) {
    std::cerr << "snake_test_server: could not listen on 127.0.0.1\n";
    return 1;
  }
  // The flush matters: a launcher reading through a pipe needs the address before the long sleep.
  std::cout << server.BaseUrl() << std::endl;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  server.Stop();
  return 0;
}

#pragma once

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

namespace prank {

// Keeps a file from outliving the process when the user interrupts it: while one of these is
// armed, SIGINT, SIGTERM and SIGHUP first remove the file and then end the process as they would
// have without it. A signal the process was started to ignore stays ignored. Up to kMostArmed at
// a time per process (a copy and its picture). On Windows it does nothing.
class RemovedOnSignal {
 public:
  // Holds the three signals back while it lives; one that comes meanwhile is acted on when it
  // goes. Around steps that must happen whole: creating the file and arming its removal, so that
  // no signal can come between them, and renaming it into place and disarming.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
#ifndef _WIN32
    sigset_t before_;
#endif
  };

  static constexpr std::size_t kMostArmed = 4;

  // Throws std::length_error when kMostArmed are armed already.
  explicit RemovedOnSignal(const std::filesystem::path& path);
  ~RemovedOnSignal() {
    Disarm();
  }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // From now on the file stays on a signal, and the signals do what they did before.
  void Disarm();

 private:
  std::string path_;  // what the signal handler removes; unchanged while it may run
  std::size_t slot_ = 0;
  bool armed_ = false;
};

}  // namespace prank

#include "tools/stamp/removed_on_signal.h"

#ifndef _WIN32
#include <unistd.h>

#include <array>
#include <atomic>
#include <stdexcept>
#endif

namespace prank {

#ifdef _WIN32

// The console's Ctrl+C reaches a Windows program on a thread of its own, and the copy cannot be
// removed while the main thread holds it open; nothing is done there.
RemovedOnSignal::Held::Held() = default;
RemovedOnSignal::Held::~Held() = default;
RemovedOnSignal::RemovedOnSignal(const std::filesystem::path&) {}
void RemovedOnSignal::Disarm() {}

#else

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches nothing but what lives outside every object: the files to remove, and
// what each signal did before, to be put back.
std::array<std::atomic<const char*>, RemovedOnSignal::kMostArmed> filesToRemove{};
std::size_t armedCount = 0;  // changed only outside the handler
std::array<struct sigaction, kSignals.size()> before;

static_assert(std::atomic<const char*>::is_always_lock_free, "read by a signal handler");

extern "C" void RemoveAndEnd(int number) {
  for (std::atomic<const char*>& file : filesToRemove) {
    if (const char* path = file.exchange(nullptr)) ::unlink(path);
  }
  // SA_RESETHAND has put the default action back: raised again, the signal ends the process, at
  // the latest once this handler returns, with the status that tells the caller which one it was.
  ::raise(number);
}

sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : kSignals) sigaddset(&set, number);
  return set;
}

}  // namespace

RemovedOnSignal::Held::Held() {
  const sigset_t signals = Signals();
  ::pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

RemovedOnSignal::Held::~Held() {
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) : path_(path.string()) {
  while (slot_ < filesToRemove.size() && filesToRemove[slot_] != nullptr) ++slot_;
  if (slot_ == filesToRemove.size())
    throw std::length_error("too many files to remove on a signal");
  filesToRemove[slot_] = path_.c_str();
  armed_ = true;
  if (armedCount++ > 0) return;
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = Signals();
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &before[i]);
    // Started to ignore it (nohup, a background job): it must not end the process now either.
    if (before[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

void RemovedOnSignal::Disarm() {
  if (!armed_) return;
  filesToRemove[slot_] = nullptr;
  armed_ = false;
  if (--armedCount > 0) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &before[i], nullptr);
}

#endif

}  // namespace prank

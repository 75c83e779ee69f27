#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace prank {

// Readable failures: the values, not their bytes.
inline void PrintTo(const Point& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
}
inline void PrintTo(MessageType type, std::ostream* out) {
  *out << "message type " << static_cast<int>(type);
}

}  // namespace prank

namespace prank::testing {

// One press or release of a pointer button at a point of the screen, the pointer moved there first;
// with no button, only the move.
struct PointerStep {
  Point at;
  PointerButton button;
  bool down;
};

// What the contract tests need of a backend beyond the Platform interface: how to make it, how the
// program spends time without taking messages, and how a user's pointer input reaches it.
struct ContractBackend {
  std::string name;
  std::unique_ptr<Platform> (*make)(std::string& error);
  // Spends `ms` without taking a message, as a long handler does.
  void (*busy)(Platform& platform, std::uint32_t ms);
  // Gives the window these steps, in order, as a user would: the system's own input.
  void (*input)(Platform& platform, const std::vector<PointerStep>& steps);
  // Posts a close request to the window as the system posts messages, where the system has posted
  // messages (Windows); null where every native message is input (the own-queue backends).
  void (*post)(Platform& platform);

  friend std::ostream& operator<<(std::ostream& out, const ContractBackend& b) {
    return out << b.name;
  }
};

// The backend with its window made, hidden, at the centre of the screen. Each backend's test
// program instantiates the suite (platform_contract_test.cpp) with its ContractBackend.
class PlatformContract : public ::testing::TestWithParam<ContractBackend> {
 protected:
  static constexpr int kWidth = 254;
  static constexpr int kHeight = 173;

  class CountingHandler final : public WindowHandler {
   public:
    void HandleMessage(const Message&) override { ++handled; }
    int handled = 0;
  };

  void SetUp() override {
    std::string error;
    platform_ = GetParam().make(error);
    ASSERT_TRUE(platform_) << error;
    ASSERT_TRUE(platform_->OpenWindow(kWidth, kHeight, handler_));
  }

  // Waits until a message is pending, for longer than any busy machine takes to deliver input.
  bool WaitForAMessage() {
    Message m;
    for (int wait = 0; wait < 30; ++wait) {
      if (platform_->PeekAtMessage(m)) return true;
      platform_->WaitMessage(1000);
    }
    return platform_->PeekAtMessage(m);
  }

  CountingHandler handler_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace prank::testing

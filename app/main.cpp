#include <string>

#include "platform/native_platform.h"
#include "platform/start_failure.h"
#include "popup/popup_program.h"

// The composition root: the backend this executable was built with, and the popup on it.
int main() {
  std::string error;
  const auto platform = prank::CreateNativePlatform(error);
  if (!platform) {
    prank::ReportStartFailure(error);
    return 1;
  }
  return prank::RunPrankPopup(*platform);
}

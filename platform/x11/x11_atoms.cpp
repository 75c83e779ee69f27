/*
 * Interns the atoms of X11Atoms in one XInternAtoms request. A table pairs each atom name with the
 * member that receives it, the names go to the server together, and the atoms that come back are
 * written into the members through those pointers.
 */
#include "platform/x11/x11_atoms.h"

#include <array>
#include <iterator>

namespace prank {

X11Atoms X11Atoms::Intern(Display* display) {
  X11Atoms atoms{};
  struct Named {
    const char* name;
    // The member that receives this name's atom, so that one loop can fill them all.
    Atom X11Atoms::*member;
  };
  // The order of the entries fixes the order of the values that come back.
  static constexpr std::array<Named, 24> kNames{{
      {"WM_PROTOCOLS", &X11Atoms::wmProtocols},
      {"WM_DELETE_WINDOW", &X11Atoms::wmDeleteWindow},
      {"_MOTIF_WM_HINTS", &X11Atoms::motifWmHints},
      {"_NET_SUPPORTED", &X11Atoms::netSupported},
      {"_NET_SUPPORTING_WM_CHECK", &X11Atoms::netSupportingWmCheck},
      {"_NET_WM_NAME", &X11Atoms::netWmName},
      {"_NET_WM_PID", &X11Atoms::netWmPid},
      {"_NET_WM_STATE", &X11Atoms::netWmState},
      {"_NET_WM_STATE_ABOVE", &X11Atoms::netWmStateAbove},
      {"_NET_WM_STATE_SKIP_TASKBAR", &X11Atoms::netWmStateSkipTaskbar},
      {"_NET_WM_STATE_SKIP_PAGER", &X11Atoms::netWmStateSkipPager},
      {"_NET_WM_STATE_MODAL", &X11Atoms::netWmStateModal},
      {"_NET_WM_WINDOW_TYPE", &X11Atoms::netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_NOTIFICATION", &X11Atoms::netWmWindowTypeNotification},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::netWmWindowTypeDialog},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::netWmWindowTypeNormal},
      {"_NET_WM_USER_TIME", &X11Atoms::netWmUserTime},
      {"_NET_ACTIVE_WINDOW", &X11Atoms::netActiveWindow},
      {"_NET_WM_ICON", &X11Atoms::netWmIcon},
      {"_NET_CLOSE_WINDOW", &X11Atoms::netCloseWindow},
      {"_NET_FRAME_EXTENTS", &X11Atoms::netFrameExtents},
      {"_NET_REQUEST_FRAME_EXTENTS", &X11Atoms::netRequestFrameExtents},
      {"UTF8_STRING", &X11Atoms::utf8String},
      {"_PRANK_POPUP_USER_FOCUS", &X11Atoms::popupUserFocus},
  }};

  std::array<char*, kNames.size()> names{};
  // XInternAtoms takes char**, while the names here are string literals.
  for (std::size_t i = 0; i < kNames.size(); ++i) names[i] = const_cast<char*>(kNames[i].name);
  std::array<Atom, kNames.size()> values{};
  // False for only_if_exists: a name the server lacks is created, so it gets an atom rather than
  // None.
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, values.data());
  // Entry i's member gets values[i].
  for (std::size_t i = 0; i < kNames.size(); ++i) atoms.*(kNames[i].member) = values[i];
  return atoms;
}

}  // namespace prank

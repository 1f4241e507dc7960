#include "common/hid/hidapi/hidapi_library.h"

#include <hidapi.h>

#ifdef __APPLE__
#include <hidapi_darwin.h>
#endif

namespace common::hid {
namespace {

struct Library {
  Library() {
    hid_init();
#ifdef __APPLE__
    // A device is opened twice, once for reading and once for writing; an
    // exclusive open (hidapi's default here) would refuse the second.
    hid_darwin_set_open_exclusive(0);
#endif
  }
  ~Library() { hid_exit(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  std::mutex mutex;
};

}  // namespace

std::unique_lock<std::mutex> LockHidapi() {
  static Library library;
  return std::unique_lock(library.mutex);
}

}  // namespace common::hid

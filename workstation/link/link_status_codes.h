#pragma once

// The statuses the adapter link raises to the pages. They are the
// workstation's own event codes, never sent over the wire.
namespace workstation::link {

// Programming statuses (to the programming page).
enum LinkStatusCode : int {
  ST_NO_DEVICE = 0,
  ST_DEVICE_FOUND = 1,
  ST_TIMEOUT = 2,
  ST_VERSION_OK = 3,
  ST_READY = 4,
  ST_PROG_MODE = 5,
  ST_EXIT_PROG = 6,
  ST_CONFIG_DATA = 7,
  ST_ERASE_MAIN = 8,
  ST_CFG0 = 9,
  ST_WRITE_START = 10,
  ST_WRITE_STEP = 11,
  ST_WRITE_DONE = 12,
  ST_READ_START = 13,
  ST_READ_STEP = 14,
  ST_READ_DONE = 15,
  ST_ERASE_INFO = 16,
  ST_POWER_3V = 17,
  ST_POWER_5V = 18,
  ST_POWER_OFF = 19,
  ST_TRIM = 20,
  ST_ERASE_EEPROM = 21,
  ST_EE_WRITE_START = 22,
  ST_EE_STEP = 23,
  ST_EE_WRITE_DONE = 24,
  ST_EE_READ_START = 25,
  ST_EE_READ_DONE = 26,
  ST_WRITE_CRC_ERR = 27,
  ST_READ_CRC_ERR = 28,
  ST_READ_CHECK_ERR = 29,
  ST_ERASE_SYSTEM = 30,
  ST_VERSION_BAD = 31,
};

// Debugging statuses (to the debug page). DS_TIMEOUT is raised by the debug
// page itself, never by the link.
enum DebugStatusCode : int {
  DS_STARTED = 0,
  DS_TIMEOUT = 1,
  DS_POWER = 2,
  DS_COMM = 3,
  DS_FRAME_OK = 4,
  DS_FRAME_BAD = 5,
  DS_PARAMS = 6,
};

}  // namespace workstation::link

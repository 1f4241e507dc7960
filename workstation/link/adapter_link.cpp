/*
 * Drives the programming adapter over HID. The link's callback calls Dispatch with each answer,
 * which hands it to one of four answer mailboxes, to the version or debug-frame handler, or
 * through kRoutes to a posted status. Flash and EEPROM writes and reads run one at a time on
 * transfer_, started by the Start methods. Each one sends through the shared output report, waits
 * on its mailbox and posts progress to the sink. source_, destination_ and version_text_ are
 * shared between threads under buffers_mutex_. During a read, routing_ diverts every answer to the
 * read's mailbox until EndRead resets it.
 */
#include "workstation/link/adapter_link.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "common/text/format.h"
#include "workstation/link/link_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::link {
namespace {

using enum common::wire::Command;
using common::hid::Report;
using common::wire::kAdapterProductId;
using common::wire::kAdapterVendorId;
using common::wire::kAdapterVersion;
using common::wire::kEepromTransferBytes;
using common::wire::kExpectedFirmware;
using common::wire::kReadRefused;
using common::wire::kRefused;
using common::wire::kTransferPiece;

// Answers that only raise a status, by answer code.
struct Route {
  std::uint8_t answer;
  std::optional<LinkStatusCode> link;
  std::optional<DebugStatusCode> debug;
};
// Each row sets exactly one of link and debug. Dispatch takes the first row whose code matches the
// answer's byte 1, and an answer code absent here raises nothing. CMD_READ_CONFIG and
// CMD_WRITE_CONFIG both raise ST_CONFIG_DATA.
constexpr Route kRoutes[] = {
    {CMD_READY, ST_READY, {}},
    {CMD_ENTER_PROG, ST_PROG_MODE, {}},
    {CMD_READ_CONFIG, ST_CONFIG_DATA, {}},
    {CMD_WRITE_CONFIG, ST_CONFIG_DATA, {}},
    {CMD_ERASE_MAIN, ST_ERASE_MAIN, {}},
    {CMD_WRITE_CFG0, ST_CFG0, {}},
    {CMD_EXIT_PROG, ST_EXIT_PROG, {}},
    {CMD_ERASE_INFO, ST_ERASE_INFO, {}},
    {CMD_POWER_3V, ST_POWER_3V, {}},
    {CMD_POWER_5V, ST_POWER_5V, {}},
    {CMD_POWER_OFF, ST_POWER_OFF, {}},
    {CMD_WRITE_TRIM, ST_TRIM, {}},
    {CMD_ERASE_EEPROM, ST_ERASE_EEPROM, {}},
    {CMD_ERASE_SYSTEM, ST_ERASE_SYSTEM, {}},
    {CMD_DEBUG_START, {}, DS_STARTED},
    {CMD_DEBUG_POWER, {}, DS_POWER},
    {CMD_DEBUG_COMM, {}, DS_COMM},
    {CMD_DEBUG_PARAMS, {}, DS_PARAMS},
};

// Splits the low 16 bits, high byte first: 0x1234 gives 0x12 and 0x34. Bits above 16 are dropped,
// so 0x12345 gives 0x23 and 0x45.
constexpr std::uint8_t High(std::uint32_t value) { return static_cast<std::uint8_t>(value >> 8); }
constexpr std::uint8_t Low(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

// A refusal is an answer echoing CMD_WRITE_FLASH in byte 1 with kRefused in byte 4.
bool Refused(const Report& answer) { return answer[1] == CMD_WRITE_FLASH && answer[4] == kRefused; }

}  // namespace

// link_ opens the device with the adapter's vendor id, product id and version, and passes each
// answer to Dispatch. state_ and sink_ are held by reference, so they must outlive the link.
AdapterLink::AdapterLink(common::hid::Transport& transport, const shell::WorkstationState& state, LinkEventSink& sink,
                         LinkTimings timings)
    : state_(state),
      sink_(sink),
      timings_(timings),
      link_(transport, {kAdapterVendorId, kAdapterProductId, kAdapterVersion},
            [this](const Report& answer) { Dispatch(answer); }) {}

// Every mailbox is stopped before transfer_ is joined, because a running transfer may be waiting
// in Take on one of them.
AdapterLink::~AdapterLink() {
  for (common::hid::AnswerMailbox* mailbox : {&flash_write_, &flash_read_, &eeprom_write_, &eeprom_read_})
    mailbox->Stop();
  if (transfer_.joinable()) transfer_.join();
}

void AdapterLink::Discover() { Post(link_.Discover() ? ST_DEVICE_FOUND : ST_NO_DEVICE); }

// Writes into link_'s single output report: the command goes in byte 1 and the parameters from
// byte 2, cut to the room left in the report. Returns what Send returns.
bool AdapterLink::SendCommand(common::wire::Command command, std::span<const std::uint8_t> parameters) {
  Report& out = link_.output_report();
  out[1] = command;
  std::copy_n(parameters.begin(), std::min(parameters.size(), out.size() - 2), out.begin() + 2);
  return link_.Send();
}

bool AdapterLink::SendGetVersion() {
  constexpr std::uint8_t kAsk[] = {0xCD, 0xCD, 0xCD};
  return SendCommand(CMD_GET_VERSION, kAsk);
}

bool AdapterLink::SendDebugStart(int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  const bool iic = chip != nullptr && chip->debug.link == shell::DebugLink::kIic;
  const std::uint8_t parameters[] = {static_cast<std::uint8_t>(IC_type), static_cast<std::uint8_t>(iic)};
  return SendCommand(CMD_DEBUG_START, parameters);
}

bool AdapterLink::SendDebugResume(int channels) {
  channels_ = channels;
  const std::uint8_t parameters[] = {static_cast<std::uint8_t>(channels)};
  return SendCommand(CMD_DEBUG_RESUME, parameters);
}

// Every transfer forgets a loss declared before it starts waiting (each
// clears its mailbox first), so all four may hear of it.
void AdapterLink::AnswerLost() {
  for (common::hid::AnswerMailbox* mailbox : {&flash_write_, &flash_read_, &eeprom_write_, &eeprom_read_})
    mailbox->Lose();
}

void AdapterLink::SetTransferSource(std::span<const std::uint8_t> source) {
  // Transfer threads read source_ and destination_ under this same lock. The spans own nothing, so
  // their storage must live until the transfer that uses it has ended.
  std::lock_guard lock(buffers_mutex_);
  source_ = source;
}

void AdapterLink::SetTransferDestination(std::span<std::uint8_t> destination) {
  std::lock_guard lock(buffers_mutex_);
  destination_ = destination;
}

std::string AdapterLink::version_text() const {
  std::lock_guard lock(buffers_mutex_);
  return version_text_;
}

// Post sends through PostLinkStatus with the answer attached. Notify uses SendLinkStatus with an
// empty report and is used only for the four transfers' start statuses.
void AdapterLink::Post(LinkStatusCode code, const Report& answer) { sink_.PostLinkStatus({code, answer}); }
void AdapterLink::Notify(LinkStatusCode code) { sink_.SendLinkStatus({code, {}}); }

// Answers go back to the dispatcher before the page hears that the read
// ended: the page answers that status with its next command at once, and
// that command's answer must not be taken for read data.
void AdapterLink::EndRead(const LinkStatus& status) {
  routing_ = kNormal;
  sink_.PostLinkStatus(status);
}

// However a flash read ends, the write it verified is behind it: a later
// plain read must show what the chip holds, not stop at the first byte that
// differs from the last image written.
void AdapterLink::EndFlashRead(const LinkStatus& status) {
  verify_after_write_ = false;
  EndRead(status);
}

// --- dispatch (reader thread) -------------------------------------------

void AdapterLink::Dispatch(const Report& answer) {
  // During a read, every answer goes to that read's mailbox whatever its command byte. Only
  // kNormal routing looks at byte 1.
  switch (routing_) {
    case kFlashRead:
      return flash_read_.Put(answer);
    case kEepromRead:
      return eeprom_read_.Put(answer);
    default:
      break;
  }
  switch (answer[1]) {
    case CMD_GET_VERSION:
      return DispatchVersion(answer);
    case CMD_WRITE_FLASH:
      return flash_write_.Put(answer);
    case CMD_WRITE_EEPROM:
      return eeprom_write_.Put(answer);
    case CMD_DEBUG_RESUME:
      return DispatchFrame(answer);
    default:
      break;
  }
  for (const Route& route : kRoutes) {
    if (route.answer != answer[1]) continue;
    if (route.link) Post(*route.link, answer);
    if (route.debug) sink_.PostDebugStatus({*route.debug, answer, std::nullopt});
    return;
  }
}

void AdapterLink::DispatchVersion(const Report& answer) {
  {
    std::lock_guard lock(buffers_mutex_);
    version_text_ =
        common::text::Format("%c%d.%d.%d.%d%c", answer[2], answer[3], answer[4], answer[5], answer[6], answer[7]);
  }
  // Only as many bytes as kExpectedFirmware holds are compared, starting at byte 2.
  const bool expected = std::equal(std::begin(kExpectedFirmware), std::end(kExpectedFirmware), answer.begin() + 2);
  Post(expected ? ST_VERSION_OK : ST_VERSION_BAD, answer);
}

void AdapterLink::DispatchFrame(const Report& answer) {
  // The assembler is fed the chip selected now, the channel count saved by SendDebugResume, and
  // the key flags of the last good frame.
  const auto result = frames_.Feed(answer, state_.IC_type, channels_, key_flags_);
  switch (result.outcome) {
    case FrameAssembler::Outcome::kIncomplete:
      return;
    case FrameAssembler::Outcome::kGood:
      key_flags_ = result.frame.key_flags;
      return sink_.PostDebugStatus({DS_FRAME_OK, answer, result.frame});
    case FrameAssembler::Outcome::kBad:
      return sink_.PostDebugStatus({DS_FRAME_BAD, answer, std::nullopt});
  }
}

// --- transfer threads ----------------------------------------------------

void AdapterLink::StartFlashWrite() { StartTransfer(&AdapterLink::RunFlashWrite, texts::kWriteFlashThreadFailed); }
void AdapterLink::StartFlashRead() { StartTransfer(&AdapterLink::RunFlashRead, texts::kReadThreadFailed); }
void AdapterLink::StartEepromWrite() { StartTransfer(&AdapterLink::RunEepromWrite, texts::kWriteEepromThreadFailed); }
void AdapterLink::StartEepromRead() { StartTransfer(&AdapterLink::RunEepromRead, texts::kReadThreadFailed); }

// Joins the previous transfer, then runs `run` on this object in transfer_. If the thread cannot
// be created, the user gets `failure` in the current language and no link status is posted.
void AdapterLink::StartTransfer(void (AdapterLink::*run)(), const common::text::TextPair& failure) {
  // The previous transfer has posted its last status by now; only its return is left.
  if (transfer_.joinable()) transfer_.join();
  try {
    transfer_ = std::thread(run, this);
  } catch (const std::system_error&) {
    sink_.ShowMessageBox(std::string(failure.Pick(state_.language)));
  }
}

// Fills byte 1 onward with 0xFF, then copies up to `size` source bytes from `offset` over it. With
// a 100-byte source, offset 96 and size 32, four bytes are copied and the rest stays 0xFF. An
// offset at or past the end sends only 0xFF.
bool AdapterLink::SendPiece(std::uint32_t offset, std::uint32_t size) {
  Report& out = link_.output_report();
  std::fill(out.begin() + 1, out.end(), 0xFF);
  {
    std::lock_guard lock(buffers_mutex_);
    const auto available = source_.size() > offset ? std::min<std::size_t>(size, source_.size() - offset) : 0;
    std::copy_n(source_.begin() + static_cast<std::ptrdiff_t>(offset), available, out.begin() + 1);
  }
  return link_.Send();
}

void AdapterLink::RunFlashWrite() {
  // Each attempt restarts from byte 0 with a new header. A missing answer retries the whole write,
  // while a refusal stops at once. After flash_attempts timeouts, ST_TIMEOUT is posted.
  for (int attempt = 0; attempt < timings_.flash_attempts; ++attempt) {
    flash_write_.Clear();
    done_ = 0;
    Notify(ST_WRITE_START);
    const std::uint32_t total = total_;
    const std::uint8_t header[] = {High(total), Low(total)};
    SendCommand(CMD_WRITE_FLASH, header);
    auto answer = flash_write_.Take(timings_.answer_wait);
    if (!answer) continue;
    if (Refused(*answer)) return Post(ST_WRITE_CRC_ERR, *answer);

    bool timed_out = false;
    while (done_ < total && !timed_out) {
      const std::uint32_t piece = std::min<std::uint32_t>(total - done_, kTransferPiece);
      flash_write_.Clear();
      SendPiece(done_, piece);
      answer = flash_write_.Take(timings_.answer_wait);
      if (!answer) {
        timed_out = true;
      } else if ((*answer)[1] == CMD_WRITE_FLASH) {
        if (Refused(*answer)) return Post(ST_WRITE_CRC_ERR, *answer);
        done_ += piece;
        Post(ST_WRITE_STEP);
      }
    }
    if (timed_out) continue;
    // Arms the comparison in the next flash read; EndFlashRead disarms it.
    verify_after_write_ = true;
    return Post(ST_WRITE_DONE);
  }
  Post(ST_TIMEOUT);
}

void AdapterLink::RunFlashRead() {
  for (int attempt = 0; attempt < timings_.flash_attempts; ++attempt) {
    // Set before the header goes out, so the header's answer reaches flash_read_ rather than the
    // normal dispatch.
    routing_ = kFlashRead;
    done_ = 0;
    flash_read_.Clear();
    Notify(ST_READ_START);
    const std::uint32_t total = total_;
    const std::uint8_t header[] = {0xFF, High(total), Low(total)};
    SendCommand(CMD_READ_FLASH, header);
    auto answer = flash_read_.Take(timings_.answer_wait);
    if (!answer) continue;
    if (Refused(*answer)) return EndFlashRead({ST_READ_CRC_ERR, *answer});

    bool timed_out = false;
    for (std::uint32_t block = 0; done_ < total && !timed_out; ++block) {
      const std::uint32_t count = std::min<std::uint32_t>(total - done_, kTransferPiece);
      flash_read_.Clear();
      const std::uint8_t request[] = {static_cast<std::uint8_t>(count), High(block), Low(block)};
      SendCommand(CMD_READ_FLASH, request);
      answer = flash_read_.Take(timings_.answer_wait);
      if (!answer) {
        timed_out = true;
        break;
      }
      // The answer counts as a refusal when the bytes from byte 1 match kReadRefused. It ends the
      // read without another attempt.
      if (std::equal(std::begin(kReadRefused), std::end(kReadRefused), answer->begin() + 1)) {
        return EndFlashRead({ST_READ_CRC_ERR, *answer});
      }
      std::optional<ByteDifference> difference;
      {
        // The piece is clipped to destination_'s room, so a short destination keeps only its
        // leading bytes while the read goes on.
        std::lock_guard lock(buffers_mutex_);
        const std::uint32_t offset = done_;
        const std::span<const std::uint8_t> piece(answer->data() + 1, count);
        const auto room = destination_.size() > offset ? std::min<std::size_t>(count, destination_.size() - offset) : 0;
        std::copy_n(piece.begin(), room, destination_.begin() + static_cast<std::ptrdiff_t>(offset));
        if (verify_after_write_) {
          // Past the end of the source the chip should hold erased bytes.
          std::array<std::uint8_t, kTransferPiece> written;
          written.fill(0xFF);
          const auto available = source_.size() > offset ? std::min<std::size_t>(count, source_.size() - offset) : 0;
          std::copy_n(source_.begin() + static_cast<std::ptrdiff_t>(offset), available, written.begin());
          difference = FirstDifference(std::span(written).first(count), piece, offset);
        }
      }
      // A mismatch ends the read at once, carrying the difference, with no further attempt.
      if (difference) return EndFlashRead({ST_READ_CHECK_ERR, *answer, difference});
      Post(ST_READ_STEP);
      done_ += count;
    }
    if (timed_out) continue;
    return EndFlashRead({ST_READ_DONE});
  }
  // Running out of attempts also ends through EndFlashRead, so routing_ returns to normal and
  // verification is dropped.
  EndFlashRead({ST_TIMEOUT});
}

// Makes a single attempt. total_ becomes kEepromTransferBytes, and any missing answer posts
// ST_TIMEOUT at once.
void AdapterLink::RunEepromWrite() {
  done_ = 0;
  total_ = kEepromTransferBytes;
  Notify(ST_EE_WRITE_START);
  eeprom_write_.Clear();
  const std::uint8_t header[] = {High(kEepromTransferBytes), Low(kEepromTransferBytes)};
  SendCommand(CMD_WRITE_EEPROM, header);
  if (!eeprom_write_.Take(timings_.answer_wait)) return Post(ST_TIMEOUT);
  while (done_ < kEepromTransferBytes) {
    SendPiece(done_, kTransferPiece);
    const auto answer = eeprom_write_.Take(timings_.answer_wait);
    if (!answer) return Post(ST_TIMEOUT);
    if ((*answer)[1] == CMD_WRITE_EEPROM) {
      done_ += kTransferPiece;
      Post(ST_EE_STEP);
    }
  }
  Post(ST_EE_WRITE_DONE);
}

void AdapterLink::RunEepromRead() {
  done_ = 0;
  total_ = kEepromTransferBytes;
  // Set before the header so its answer reaches eeprom_read_. Each exit below goes through EndRead
  // to undo it.
  routing_ = kEepromRead;
  eeprom_read_.Clear();
  Notify(ST_EE_READ_START);
  const std::uint32_t total = total_;
  const std::uint8_t header[] = {0xFF, High(total), Low(total)};
  SendCommand(CMD_READ_EEPROM, header);
  if (!eeprom_read_.Take(timings_.answer_wait)) return EndRead({ST_TIMEOUT});
  for (std::uint32_t block = 0; done_ < total; ++block) {
    const std::uint8_t request[] = {static_cast<std::uint8_t>(kTransferPiece), High(block), Low(block)};
    SendCommand(CMD_READ_EEPROM, request);
    const auto answer = eeprom_read_.Take(timings_.answer_wait);
    if (!answer) return EndRead({ST_TIMEOUT});
    {
      std::lock_guard lock(buffers_mutex_);
      const std::uint32_t offset = done_;
      const auto room =
          destination_.size() > offset ? std::min<std::size_t>(kTransferPiece, destination_.size() - offset) : 0;
      // Data starts at byte 1 of the answer, and every request asks for a full kTransferPiece. The
      // copy is clipped to destination_'s room.
      std::copy_n(answer->begin() + 1, room, destination_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    Post(ST_EE_STEP);
    done_ += kTransferPiece;
  }
  EndRead({ST_EE_READ_DONE});
}

}  // namespace workstation::link

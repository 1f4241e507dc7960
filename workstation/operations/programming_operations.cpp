/*
 * Runs the programming page's operations against the adapter as a chain of commands and answers. A
 * button handler disables controls, sets exactly one flag in flags_ through StartOperation and
 * sends CMD_READY. Each status the link reports arrives in HandleStatus, whose handlers check the
 * answer, append lines through Say and send the next command, chosen by the flags still set.
 * config_copy_ and sent_count_ hold the last bytes sent, or the configuration read back, for the
 * answer checks. Finish ends every operation: it leaves programming mode, restores the buttons and
 * settles outcome_, while Fail records the last line said as failure_.
 */
#include "workstation/operations/programming_operations.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <span>

#include "common/hex/hex_dump.h"
#include "common/hex/image_checksum.h"
#include "common/hid/access_diagnosis.h"
#include "common/text/format.h"
#include "workstation/images/reload_image.h"
#include "workstation/operations/config_readback.h"
#include "workstation/operations/config_write.h"
#include "workstation/operations/control_ids.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/operations/page_texts.h"
#include "workstation/operations/trim_answer.h"

namespace workstation::operations {
namespace {

using common::hid::Report;
using common::progress::Operation;
using common::progress::Progress;
using common::text::Format;
using common::text::Language;
using common::text::TextPair;
using enum common::wire::Command;
using common::wire::kEepromTransferBytes;
using common::wire::kInProgrammingMode;
using common::wire::kPowerOk;
using enum link::LinkStatusCode;
using namespace controls;

// The value of answer byte 2 for a good erase.
constexpr std::uint8_t kGood = 1;
// Values of answer byte 2 after CMD_ERASE_SYSTEM; any other value fails without a line of its own.
constexpr std::uint8_t kSerialErased = 2;
constexpr std::uint8_t kSerialNotErased = 1;

// CMD_ERASE_MAIN of a chip without a main password: no read-back gives the
// page a byte for it, so it sends a fixed 0 rather than whatever the last
// command left in the report.
constexpr std::uint8_t kNoMainPassword = 0x00;
// CMD_ERASE_EEPROM of the ZQ3105 and ZQ3106 groups, sent before any
// read-back: their 2 KiB EEPROM in the size-code reckoning ((code + 1) KiB).
constexpr std::uint8_t kTwoKiBSizeCode = 1;

// A verification's finding: how many bytes differ, and where the first does.
struct Comparison {
  int differing = 0;
  std::optional<link::ByteDifference> first;
};
// Counts unequal positions over the shorter span, because inner_product adds one for each pair
// that not_equal_to flags. Example: written {1,2,3} and read {1,0,3} give 0+1+0 = 1.
Comparison Compare(std::span<const std::uint8_t> written, std::span<const std::uint8_t> read) {
  const std::size_t n = std::min(written.size(), read.size());
  return {std::inner_product(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(n), read.begin(), 0,
                             std::plus<>(), std::not_equal_to<>()),
          link::FirstDifference(written, read)};
}

}  // namespace

ProgrammingOperations::ProgrammingOperations(link::AdapterLink& link, shell::WorkstationState& state,
                                             images::ProgrammingBuffers& buffers, chippages::ChipPages& pages,
                                             const common::ini::PrivateProfile& parameters, ProgrammingView& view)
    : link_(link), state_(state), buffers_(buffers), pages_(pages), parameters_(parameters), view_(view) {}

// Null when IC_type is not in the catalogue; every caller below either checks for null or goes
// through facts() or HasEeprom().
const shell::ChipEntry* ProgrammingOperations::chip() const { return shell::FindChip(IC_type()); }

// A chip outside the catalogue (a damaged IC_type) is checked for nothing.
const shell::ProgrammingFacts& ProgrammingOperations::facts() const {
  static constexpr shell::ProgrammingFacts kNoChip{false, false, false, false,       shell::ConfigStage::kCfg0,
                                                   1,     false, false, std::nullopt};
  return chip() != nullptr ? chip()->programming : kNoChip;
}

bool ProgrammingOperations::HasEeprom() const {
  // A chip outside the catalogue counts as having no EEPROM.
  return chip() != nullptr && chip()->eeprom != shell::EepromKind::kNoEeprom;
}

void ProgrammingOperations::Say(const TextPair& text) { Say(text.Pick(language())); }
// Every line passes through here, so last_said_ is always the latest message, ready for Fail to
// keep.
void ProgrammingOperations::Say(std::string_view line) {
  last_said_ = line;
  view_.AppendMessage(line);
}
void ProgrammingOperations::Say(const Lines& lines) {
  for (const auto& line : lines) Say(line);
}

// Every failure is said before it is noted, so the line just said names it.
void ProgrammingOperations::Fail(OperationOutcome outcome) {
  // A timeout outranks later failures: once outcome_ is kTimedOut it stays so, and failure_ keeps
  // only the first failure's line.
  if (outcome_ != OperationOutcome::kTimedOut) outcome_ = outcome;
  if (failure_.empty()) failure_ = last_said_;
}

// Called at the start of each operation and of each power and trim command, so the outcomes of
// different commands never mix.
void ProgrammingOperations::ResetOutcome() {
  outcome_ = OperationOutcome::kNone;
  failure_.clear();
  last_said_.clear();
}

// Says the line, records it as the failure and ends the operation, in that order.
void ProgrammingOperations::Abort(const TextPair& text) {
  Say(text);
  Fail();
  Finish();
}

void ProgrammingOperations::Enable(std::initializer_list<int> ids, bool enabled) {
  view_.EnableControls(std::span<const int>(ids.begin(), ids.size()), enabled);
}

// The EEPROM pair is included only for chips with an EEPROM. Write Config is not among these
// buttons, so the handlers that end a configuration write enable it themselves.
void ProgrammingOperations::EnableProgrammingButtons(bool enabled) {
  view_.EnableControls(kProgrammingButtons, enabled);
  if (HasEeprom()) view_.EnableControls(kEepromButtons, enabled);
}

// Clears every flag, then sets the one the pointer-to-member names, so exactly one operation flag
// is set at the start.
void ProgrammingOperations::StartOperation(bool Flags::*flag) {
  flags_ = {};
  flags_.*flag = true;
  config_second_step_ = false;
  stage_sent_.clear();
  ResetOutcome();
}

void ProgrammingOperations::Finish() {
  // A write that never reached its verification failed.
  if (flags_.write_flash || flags_.write_config) {
    view_.ShowResult(ResultPicture::kNg);
    Fail();
  }
  flags_ = {};
  config_second_step_ = false;
  // Leaves programming mode at the end of every operation, failed or not.
  link_.SendCommand(CMD_EXIT_PROG);
  ShowProgress(Progress::Hidden());
  EnableProgrammingButtons(true);
  // An operation that no handler failed counts as succeeded.
  if (outcome_ == OperationOutcome::kNone) outcome_ = OperationOutcome::kSucceeded;
  view_.OperationFinished();
}

void ProgrammingOperations::KeepSent(std::span<const std::uint8_t> bytes) {
  // sent_count_ is the length the answer checks take as sent, so bytes left in config_copy_ by an
  // earlier, longer send are not compared.
  sent_count_ = std::min(bytes.size(), config_copy_.size());
  std::copy_n(bytes.begin(), sent_count_, config_copy_.begin());
}

// ---- Buttons ---------------------------------------------------------------

std::optional<images::OpenImageOutcome> ProgrammingOperations::OpenFile(images::PathChooser& chooser) {
  view_.ShowResult(ResultPicture::kHidden);
  const auto path = chooser.ChooseFileToOpen(images::kOpenImageFilter);
  // A cancelled choice returns nullopt and leaves the write buffer untouched.
  if (!path) return std::nullopt;
  return OpenFile(*path);
}

images::OpenImageOutcome ProgrammingOperations::OpenFile(const std::filesystem::path& path) {
  view_.ShowResult(ResultPicture::kHidden);
  images::OpenImageOutcome outcome = images::OpenImageFile(buffers_.write, path, IC_type(), language());
  ApplyOpenedFile(outcome);
  return outcome;
}

void ProgrammingOperations::ApplyOpenedFile(const images::OpenImageOutcome& outcome) {
  // The file config is freed whenever the hex reader ran, before a production file's own settings
  // are applied.
  if (outcome.page_effects.hex_reader_ran) pages_.FreeFileConfig();
  if (const auto& file = outcome.production_file; file && file->IC_type) {
    state_.IC_type = *file->IC_type;
    // SwitchChip can reload the chip's page, so the file's configuration byte is applied after it.
    SwitchChip();
    if (file->config_byte) pages_.ApplyFileConfig(*file->IC_type, *file->config_byte);
    if (file->anti_serial_selection) buffers_.anti_serial_selection = *file->anti_serial_selection;
  }
  ShowNotices(outcome.notices);
  if (!outcome.write_pane.empty()) view_.ShowPane(BufferPane::kWriteBuffer, outcome.write_pane);
}

void ProgrammingOperations::ShowNotices(const images::Notices& notices) {
  for (const images::Notice& notice : notices) {
    // List notices go to the message list; all others go to a message box.
    if (notice.kind == images::Notice::Kind::kMessageList) {
      view_.AppendMessage(notice.text);
    } else {
      view_.ShowMessageBox(notice.text);
    }
  }
}

void ProgrammingOperations::CreateProductionFile(images::PathChooser& chooser,
                                                 std::chrono::system_clock::time_point now) {
  images::Notices notices;
  // The save dialog opens from inside CreateProductionFile through the lambda, with the plan's
  // suggested name; the notices are shown only after it returns.
  images::CreateProductionFile(
      buffers_.write, IC_type(), pages_.ProductionFileBytes(IC_type()), buffers_.anti_serial_selection, now, language(),
      [&](const images::ProductionFilePlan& plan, std::string_view filter) {
        return chooser.ChooseFileToSave(plan.suggested_name, filter);
      },
      notices);
  ShowNotices(notices);
}

// Besides the control texts, both buffer panes return to their empty text, replacing any dump they
// showed.
void ProgrammingOperations::SwitchLanguage() {
  for (const texts::ControlText& control : texts::kControlTexts)
    view_.SetControlText(control.id, control.text.Pick(language()));
  view_.ShowPane(BufferPane::kWriteBuffer, std::string(texts::kWritePaneEmpty.Pick(language())));
  view_.ShowPane(BufferPane::kReadBuffer, std::string(texts::kReadPaneEmpty.Pick(language())));
}

// Controls are disabled and the picture is set before the flags change.
void ProgrammingOperations::Begin(bool Flags::*flag, std::initializer_list<int> disabled, ResultPicture picture) {
  Enable(disabled, false);
  view_.ShowResult(picture);
  StartOperation(flag);
}

void ProgrammingOperations::SendReady() {
  // IC_type is sent as one byte, so only its low eight bits reach the adapter.
  const std::uint8_t type = static_cast<std::uint8_t>(IC_type());
  link_.SendCommand(CMD_READY, {&type, 1});
}

void ProgrammingOperations::OneClickWrite() {
  Begin(&Flags::write_flash,
        {kWriteFlash, kOpenFile, kReadFlash, kWriteConfig, kReadConfig, kPower3V, kPower5V, kPowerOff, kTrimToggle,
         kWriteEeprom, kReadEeprom},
        ResultPicture::kBusy);
  images::WriteImage& image = buffers_.write;
  std::error_code error;
  // When the image was not just opened and its last path is still a regular file, it is read again
  // and applied as if newly opened. The error_code overload stops a missing path from throwing.
  if (!image.fresh_load && !image.last_path.empty() && std::filesystem::is_regular_file(image.last_path, error)) {
    ApplyOpenedFile(images::ReloadWriteImage(image, IC_type(), language()));
  }
  // Cleared so that the next one-click write reloads the file.
  image.fresh_load = false;
  SendReady();
}

void ProgrammingOperations::ReadFlash() {
  Begin(&Flags::read_flash,
        {kReadFlash, kOpenFile, kWriteFlash, kWriteConfig, kReadConfig, kPower3V, kPower5V, kPowerOff, kTrimToggle,
         kWriteEeprom, kReadEeprom},
        ResultPicture::kHidden);
  SendReady();
}

void ProgrammingOperations::ReadConfig() {
  // Only this operation's own button is disabled, whereas the flash operations disable nearly all
  // of them.
  Begin(&Flags::read_config, {kReadConfig}, ResultPicture::kHidden);
  SendReady();
}

void ProgrammingOperations::WriteConfig() {
  Begin(&Flags::write_config, {kWriteConfig}, ResultPicture::kBusy);
  SendReady();
}

void ProgrammingOperations::WriteEeprom() {
  Begin(&Flags::eeprom_write, {kWriteEeprom}, ResultPicture::kHidden);
  SendReady();
}

void ProgrammingOperations::ReadEeprom() {
  Begin(&Flags::eeprom_read, {kReadEeprom}, ResultPicture::kHidden);
  SendReady();
}

void ProgrammingOperations::EraseSerialCode() {
  // Starts like a configuration read; the erase itself begins in AfterGoodReadBack.
  Begin(&Flags::serial_erase, {kReadConfig}, ResultPicture::kHidden);
  SendReady();
}

void ProgrammingOperations::PowerOn3V() {
  // Power commands set no flag and never call Finish; OnPower settles outcome_ when the answer
  // arrives.
  Enable({kWriteFlash, kReadFlash, kReadConfig, kTrimToggle, kWriteEeprom, kReadEeprom}, false);
  ResetOutcome();
  link_.SendCommand(CMD_POWER_3V);
}

void ProgrammingOperations::PowerOn5V() {
  Enable({kWriteFlash, kReadFlash, kReadConfig, kTrimToggle, kWriteEeprom, kReadEeprom}, false);
  ResetOutcome();
  link_.SendCommand(CMD_POWER_5V);
}

void ProgrammingOperations::PowerOff() {
  // Write Config is not re-enabled here.
  Enable({kWriteFlash, kReadFlash, kReadConfig, kTrimToggle}, true);
  if (HasEeprom()) view_.EnableControls(kEepromButtons, true);
  ResetOutcome();
  link_.SendCommand(CMD_POWER_OFF);
}

void ProgrammingOperations::ToggleTrimMode() {
  // Write Config is disabled in both directions; on leaving, it is enabled again only for chips
  // with a configuration-word write.
  trim_mode_ = !trim_mode_;
  Enable({kWriteTrim}, trim_mode_);
  Enable({kWriteFlash, kReadFlash, kReadConfig}, !trim_mode_);
  Enable({kWriteConfig}, false);
  if (trim_mode_) {
    view_.SetControlText(kTrimToggle, texts::kTrimLeave);
    pages_.Load(IC_type(), chippages::PageKind::kTrim, parameters_, language());
    ResetOutcome();
    // CMD_READY is sent without an operation flag, so the mode answer is only checked and no
    // command follows it.
    SendReady();
  } else {
    view_.SetControlText(kTrimToggle, texts::kTrimEnter);
    pages_.Load(IC_type(), chippages::PageKind::kConfiguration, parameters_, language());
    if (chippages::ChipPage* page = pages_.Page(IC_type(), chippages::PageKind::kConfiguration)) {
      page->ShowTrimFields(true);
    }
    if (facts().config_word_steps > 0) Enable({kWriteConfig}, true);
    // Leaving trim mode exits programming mode explicitly, because no Finish runs here.
    link_.SendCommand(CMD_EXIT_PROG);
    Say(texts::kTrimLeft);
  }
  // SwitchChip runs in both directions so the EEPROM buttons follow the new trim state.
  SwitchChip();
}

void ProgrammingOperations::WriteTrim() {
  ResetOutcome();
  const auto bytes = pages_.TrimWordWrite(IC_type());
  // Kept so that OnTrim checks the answer against these bytes.
  KeepSent(bytes);
  link_.SendCommand(CMD_WRITE_TRIM, bytes);
}

void ProgrammingOperations::SwitchChip() {
  // Nothing changes for a chip outside the catalogue.
  if (chip() == nullptr) return;
  // A page that serves several chips adapts to the one it is about to show.
  if (chip()->page_told_variant) {
    const auto kind = trim_mode_ ? chippages::PageKind::kTrim : chippages::PageKind::kConfiguration;
    pages_.Load(IC_type(), kind, parameters_, language());
  }
  view_.SwitchChipPages();
  // Separate EEPROM buffers always keep their buttons; an EEPROM held in a flash block loses them
  // in trim mode.
  const bool eeprom_buttons = chip()->eeprom == shell::EepromKind::kEepromBuffers ||
                              (chip()->eeprom == shell::EepromKind::kFlashBlock && !trim_mode_);
  view_.EnableControls(kEepromButtons, eeprom_buttons);
  if (facts().config_word_steps == 0 && !trim_mode_) Enable({kWriteConfig}, false);
  // The tables of a flash-block EEPROM are redrawn from the write and read buffers at each switch.
  if (chip()->eeprom == shell::EepromKind::kFlashBlock) {
    view_.ShowEepromTable(EepromTable::kWrite, images::EepromWriteData(buffers_, IC_type()));
    view_.ShowEepromTable(EepromTable::kRead, images::EepromReadData(buffers_, IC_type()));
  }
}

// ---- Statuses --------------------------------------------------------------

void ProgrammingOperations::HandleStatus(const link::LinkStatus& status) {
  const Report& answer = status.answer;
  switch (status.code) {
    case ST_NO_DEVICE:
      Say(texts::kNoDevice);
      // The line about device nodes that could not be opened follows only when there are any.
      if (const std::string line = common::hid::DescribeUnopenableNodes(link_.UnopenableNodes(), language());
          !line.empty()) {
        Say(line);
      }
      return;
    case ST_DEVICE_FOUND:
      Say(texts::kDeviceFound);
      // The version request starts as soon as a device is found.
      link_.SendGetVersion();
      return;
    case ST_TIMEOUT:
      Say(texts::kTimeout);
      // The timeout is recorded before Finish, so Finish does not turn it into success and later
      // Fail calls do not overwrite it.
      Fail(OperationOutcome::kTimedOut);
      return Finish();
    case ST_VERSION_OK:
    case ST_VERSION_BAD: {
      const bool ok = status.code == ST_VERSION_OK;
      Say(ok ? texts::kVersionOk : texts::kVersionBad);
      Say(std::string(texts::kVersionLine.Pick(language())) + link_.version_text());
      // The buttons follow the version check and are enabled only for an accepted version.
      return EnableProgrammingButtons(ok);
    }
    case ST_READY:
      Say(texts::kReady);
      // Every operation enters programming mode after CMD_READY; OnProgrammingMode picks the
      // command that follows.
      link_.SendCommand(CMD_ENTER_PROG);
      return;
    case ST_PROG_MODE:
      return OnProgrammingMode(answer);
    case ST_EXIT_PROG:
      // Only reported: Finish sends CMD_EXIT_PROG, and its answer ends nothing.
      if (facts().reports_exit_failure && answer[2] == kInProgrammingMode) Say(texts::kExitFailed);
      return;
    case ST_CONFIG_DATA:
      return OnConfigData(answer);
    case ST_ERASE_MAIN:
      return OnEraseMain(answer);
    case ST_CFG0:
      return OnCfg0(answer);
    case ST_ERASE_INFO:
      return OnEraseInfo(answer);
    case ST_WRITE_START:
      return OnWriteStart();
    case ST_WRITE_STEP:
    case ST_READ_STEP:
    case ST_EE_STEP:
      // These three statuses only move the bar.
      return ShowTransferProgress();
    case ST_WRITE_DONE:
      return OnWriteDone();
    case ST_READ_START:
      return OnReadStart();
    case ST_READ_DONE:
      return OnReadDone();
    case ST_POWER_3V:
      return OnPower(answer, texts::kPower3VOk, texts::kPower3VFailed);
    case ST_POWER_5V:
      return OnPower(answer, texts::kPower5VOk, texts::kPower5VFailed);
    case ST_POWER_OFF:
      return OnPower(answer, texts::kPowerOffOk, texts::kPowerOffFailed);
    case ST_TRIM:
      return OnTrim(answer);
    case ST_ERASE_EEPROM:
      return OnEraseEeprom(answer);
    case ST_EE_WRITE_START:
      return OnEepromWriteStart();
    case ST_EE_WRITE_DONE:
      return OnEepromWriteDone();
    case ST_EE_READ_START:
      return OnEepromReadStart();
    case ST_EE_READ_DONE:
      return OnEepromReadDone();
    case ST_WRITE_CRC_ERR:
      return Abort(texts::kWriteCrcError);
    case ST_READ_CRC_ERR:
      return Abort(texts::kReadCrcError);
    case ST_READ_CHECK_ERR:
      Say(texts::kReadCheckError);
      // The difference arrives with the status; it is not computed here.
      if (status.difference) ShowFirstDifference(*status.difference);
      Fail();
      return Finish();
    case ST_ERASE_SYSTEM:
      return OnEraseSystem(answer);
  }
}

void ProgrammingOperations::ShowProgress(const Progress& progress) {
  // progress_ keeps the last shown state so later steps can complete or continue it.
  progress_ = progress;
  view_.ShowProgress(progress_);
}

void ProgrammingOperations::ShowTransferProgress() {
  const std::uint32_t total = link_.transfer_total();
  // With no total set, step statuses are ignored; done is clamped to total so the bar stops at
  // full.
  if (total == 0) return;
  ShowProgress({progress_.operation, std::min(link_.transfer_done(), total), total});
}

void ProgrammingOperations::OnProgrammingMode(const Report& answer) {
  if (facts().checks_programming_mode) {
    // Only chips whose facts ask for it check answer byte 2; for the rest, the answer is not read.
    if (answer[2] != kInProgrammingMode) return Abort(texts::kEnterFailed);
    Say(texts::kEnterOk);
  }
  // One-click write, configuration read and serial erase all begin with a configuration read-back.
  if (flags_.write_flash || flags_.read_config || flags_.serial_erase) {
    link_.SendCommand(CMD_READ_CONFIG);
  } else if (flags_.read_flash) {
    link_.StartFlashRead();
  } else if (flags_.write_config) {
    // A configuration-word write erases the information block first; its answer arrives in
    // OnEraseInfo.
    link_.SendCommand(CMD_ERASE_INFO);
  } else if (flags_.eeprom_write) {
    if (facts().main_password) {  // the read-back tells whether the EEPROM is on, and its size
      link_.SendCommand(CMD_READ_CONFIG);
    } else {
      // Chips without a main password get the fixed size code instead of a read-back.
      link_.SendCommand(CMD_ERASE_EEPROM, {&kTwoKiBSizeCode, 1});
    }
  } else if (flags_.eeprom_read) {
    link_.StartEepromRead();
  }
}

// ---- Configuration ---------------------------------------------------------

void ProgrammingOperations::OnConfigData(const Report& answer) {
  // Checked first because write_flash stays set during the stage; without this check the stage
  // answer would be taken as a read-back.
  if (flags_.config_stage) {
    // Only ZQ3120 writes its stage with CMD_WRITE_CONFIG.
    Lines lines;
    const bool ok =
        CheckStageWordsAnswer(answer, std::span(config_copy_).first(sent_count_), pages_.Zq3120Locked(), lines);
    Say(lines);
    // A good stage answer starts the flash write; a bad one fails and ends the operation.
    return ok ? link_.StartFlashWrite() : (Fail(), Finish());
  }
  if (flags_.write_config) return OnConfigWordAnswer(answer);
  if (flags_.write_flash || flags_.read_config || flags_.eeprom_write || flags_.serial_erase) OnReadBack(answer);
}

void ProgrammingOperations::OnReadBack(const Report& answer) {
  Lines lines;
  const ConfigReadBack read = CheckConfigReadBack(answer, {IC_type(), language(), pages_.Zq3120Locked()}, lines);
  // The MCU02 page takes the chip's words even when the read-back is rejected below.
  if (read.mcu02_config) pages_.ApplyReadConfig(IC_type(), *read.mcu02_config);
  Say(lines);
  if (!read.good) {
    Fail();
    return Finish();
  }
  // The read-back becomes the configuration copy; OnEraseMain passes its first two bytes to the
  // stage.
  KeepSent(read.kept);
  // The password and EEPROM values are taken only for main-password chips; for other chips these
  // members keep what they held.
  if (facts().main_password) {
    main_password_ = read.main_password;
    eeprom_enabled_ = read.eeprom_enabled;
    eeprom_size_code_ = read.eeprom_size_code;
  }
  AfterGoodReadBack();
}

void ProgrammingOperations::AfterGoodReadBack() {
  // Order matters: a configuration read ends here, an EEPROM write and a serial erase branch off,
  // and only a one-click write goes on to erase the main block.
  if (flags_.read_config) {
    if (facts().main_password) Say(texts::kReadConfigDone);
    return Finish();
  }
  if (flags_.eeprom_write) {
    // eeprom_enabled_ is set only by a main-password read-back, and only main-password chips get
    // here, because the others send CMD_ERASE_EEPROM straight from OnProgrammingMode.
    if (!eeprom_enabled_) {
      Say(texts::kEepromOff);
      Fail();
      return Finish();
    }
    Say(Format(texts::kEepromOn, eeprom_size_code_));
    link_.SendCommand(CMD_ERASE_EEPROM, {&eeprom_size_code_, 1});
    return;
  }
  if (flags_.serial_erase) {
    // Only the MCU02 chips have a serial code to erase; for the others the
    // operation ends with the read-back, never in a main-block erase.
    if (!facts().serial_code) return Finish();
    // Once this flag is cleared, no operation flag is left; OnEraseSystem finishes on its own
    // answer.
    flags_.serial_erase = false;
    Say(texts::kSerialEraseStart);
    link_.SendCommand(CMD_ERASE_SYSTEM);
    return;
  }
  if (!flags_.write_flash) return;
  // Example: on a main-password chip whose read-back gave 0x5A, the erase carries 0x5A; on any
  // other chip it carries 0.
  std::uint8_t password = kNoMainPassword;
  if (facts().main_password) {
    password = main_password_;
    Say(Format(texts::kMainPassword, password));
  }
  link_.SendCommand(CMD_ERASE_MAIN, {&password, 1});
}

void ProgrammingOperations::OnEraseMain(const Report& answer) {
  if (!flags_.write_flash) return;
  // Chips that do not check the erase answer go on whatever answer byte 2 holds.
  if (facts().checks_main_erase && answer[2] != kGood) return Abort(texts::kEraseMainFailed);
  Say(texts::kEraseMainOk);
  // Set even when there is no stage, so that OnReadStart reads back the write length rather than
  // the chip's plain read length.
  flags_.config_stage = true;
  if (facts().config_stage == shell::ConfigStage::kNone) return link_.StartFlashWrite();
  // The stage bytes are built from the first two bytes of the read-back and then kept, so the
  // stage answer is compared with them.
  const auto bytes = pages_.ConfigStage(IC_type(), std::span(config_copy_).first(2));
  KeepSent(bytes);
  stage_sent_.assign(bytes.begin(), bytes.end());
  // The stage answer comes back as ST_CONFIG_DATA for CMD_WRITE_CONFIG and as ST_CFG0 for
  // CMD_WRITE_CFG0.
  link_.SendCommand(facts().config_stage == shell::ConfigStage::kConfigWords ? CMD_WRITE_CONFIG : CMD_WRITE_CFG0,
                    bytes);
}

void ProgrammingOperations::OnCfg0(const Report& answer) {
  if (flags_.config_stage) {
    Lines lines;
    // The sent_count_ > 0 guard protects the read of config_copy_[0], which KeepSent just filled
    // with the first stage byte.
    const bool ok = sent_count_ > 0 && CheckStageCfg0Answer(answer, config_copy_[0], language(), lines);
    Say(lines);
    return ok ? link_.StartFlashWrite() : (Fail(), Finish());
  }
  // A CFG0 answer that belongs neither to a stage nor to a second step is ignored.
  if (!config_second_step_) return;
  Lines lines;
  if (!CheckSecondStepAnswer(answer, IC_type(), std::span(config_copy_).first(sent_count_), lines)) Fail();
  Say(lines);
  Finish();
  // Finish does not touch Write Config, so it is enabled again after Finish.
  Enable({kWriteConfig}, true);
}

void ProgrammingOperations::OnEraseInfo(const Report& answer) {
  if (!flags_.write_config) return;
  // A chip that does not check goes on regardless of answer byte 2.
  if (facts().checks_info_erase && answer[2] != kGood) {
    Say(texts::kEraseInfoFailed);
    Fail();
    return Finish();
  }
  if (!facts().main_password) {
    Say(texts::kEraseInfoOk);
  } else if (answer[2] == kGood) {
    Say(texts::kEraseInfoAndSystemOk);
  }
  const auto bytes = pages_.ConfigWordWrite(IC_type());
  KeepSent(bytes);
  link_.SendCommand(CMD_WRITE_CONFIG, bytes);
}

void ProgrammingOperations::OnConfigWordAnswer(const Report& answer) {
  Lines lines;
  const bool written = CheckConfigWordAnswer(answer, IC_type(), config_copy_, sent_count_, lines);
  Say(lines);
  if (written) {
    // Clearing write_config stops Finish from showing NG and failing the write.
    flags_.write_config = false;
    view_.ShowResult(ResultPicture::kOk);
  }
  // A one-step write ends here. If it was not written, write_config is still set, so Finish shows
  // NG and fails it.
  if (facts().config_word_steps < 2) {
    Finish();
    return Enable({kWriteConfig}, true);
  }
  // The second step runs whatever the first gave; the picture keeps the first's outcome.
  if (!written) {
    // The failure is noted now and write_config is cleared, so the Finish after the second step
    // does not fail it twice.
    view_.ShowResult(ResultPicture::kNg);
    Fail();
    flags_.write_config = false;
  }
  // Marks the next ST_CFG0 answer as belonging to this second step.
  config_second_step_ = true;
  const auto bytes = pages_.ConfigWordSecondStep(IC_type());
  KeepSent(bytes);
  link_.SendCommand(CMD_WRITE_CFG0, bytes);
}

// ---- Flash -----------------------------------------------------------------

void ProgrammingOperations::OnWriteStart() {
  const std::uint32_t length = buffers_.write.length;
  Say(texts::kWriteStart);
  Say(Format(texts::kWriteBytes.Pick(language()), length));
  ShowProgress({Operation::kWrite, 0, length});
  // The link takes its total and source here; the step statuses then read transfer_total and
  // transfer_done.
  link_.SetTransferTotal(length);
  link_.SetTransferSource(buffers_.write.buffer);
}

void ProgrammingOperations::OnWriteDone() {
  Say(texts::kWriteDone);
  ShowProgress(progress_.Completed());
  // A flash write is always read back; OnReadStart sets the read length.
  link_.StartFlashRead();
}

void ProgrammingOperations::OnReadStart() {
  // During a one-click write the read covers exactly the written length; a plain read uses the
  // chip's plain_read_length, or 0 for an unknown chip.
  read_total_ = flags_.config_stage ? buffers_.write.length : (chip() != nullptr ? chip()->plain_read_length : 0);
  link_.SetTransferTotal(read_total_);
  // The read buffer is erased first, so bytes beyond what arrives are not left over from an
  // earlier read.
  common::hex::Erase(buffers_.read);
  link_.SetTransferDestination(buffers_.read);
  Say(texts::kReadStart);
  Say(Format(texts::kReadBytes.Pick(language()), read_total_));
  ShowProgress({Operation::kRead, 0, read_total_});
}

void ProgrammingOperations::OnReadDone() {
  Say(texts::kReadDone);
  ShowProgress(progress_.Completed());
  // The checksum and the dump cover read_total_ bytes, not the whole buffer.
  const std::span<const std::uint8_t> read(buffers_.read.data(), read_total_);
  Say(Format(texts::kReadChecksum, common::hex::ImageChecksum(read)));
  if (flags_.write_flash) {
    VerifyFlash(buffers_.write.length);
    // Cleared after verification so Finish does not fail the write again; VerifyFlash has already
    // set the picture.
    flags_.write_flash = false;
  }
  Finish();
  // The pane is filled after Finish.
  view_.ShowPane(BufferPane::kReadBuffer, common::hex::HexDump(read));
}

void ProgrammingOperations::ShowFirstDifference(const link::ByteDifference& difference) {
  view_.ShowFirstDifference(difference, Format(texts::kFirstDifference.Pick(language()), difference.address,
                                               difference.written, difference.read));
}

void ProgrammingOperations::VerifyFlash(std::uint32_t count) {
  // Both spans are cut to count, the write length, so both buffers must hold at least that many
  // bytes.
  const Comparison found =
      Compare(std::span(buffers_.write.buffer).first(count), std::span(buffers_.read).first(count));
  Say(texts::kCheckStart);
  Say(Format(texts::kCheckCount.Pick(language()), found.differing));
  if (found.first) ShowFirstDifference(*found.first);
  Say(texts::kCheckEnd);
  if (found.differing != 0) {
    Say(texts::kProgramFailed);
    // Fail follows kProgramFailed, so that line becomes the failure text.
    Fail();
    Say(texts::kCheckConnection);
    view_.ShowResult(ResultPicture::kNg);
  } else {
    Say(texts::kProgramOk);
    view_.ShowResult(ResultPicture::kOk);
  }
}

// ---- Power and trim ----------------------------------------------------------

void ProgrammingOperations::OnPower(const Report& answer, const TextPair& ok, const TextPair& failed) {
  // Answer byte 2 equal to kPowerOk means the supply switched. outcome_ is set directly because
  // power commands run outside Finish.
  const bool powered = answer[2] == kPowerOk;
  Say(powered ? ok : failed);
  outcome_ = powered ? OperationOutcome::kSucceeded : OperationOutcome::kFailed;
}

void ProgrammingOperations::OnTrim(const Report& answer) {
  Lines lines;
  // The answer is checked against the bytes WriteTrim kept.
  const bool shown = ShowTrimAnswer(answer, IC_type(), std::span(config_copy_).first(sent_count_), lines);
  Say(lines);
  outcome_ = shown ? OperationOutcome::kSucceeded : OperationOutcome::kFailed;
}

// ---- EEPROM ------------------------------------------------------------------

void ProgrammingOperations::OnEraseEeprom(const Report& answer) {
  if (!flags_.eeprom_write) return;
  // Answer byte 2 is checked only for a chip with an EEPROM.
  if (HasEeprom() && answer[2] != kGood) {
    Say(texts::kEepromEraseFailed);
    Fail();
    return Finish();
  }
  Say(texts::kEepromEraseOk);
  link_.StartEepromWrite();
}

void ProgrammingOperations::OnEepromWriteStart() {
  Say(texts::kEepromWriteStart);
  ShowProgress({Operation::kWrite, 0, link_.transfer_total()});
  link_.SetTransferSource(images::EepromWriteData(buffers_, IC_type()));
}

void ProgrammingOperations::OnEepromWriteDone() {
  Say(texts::kEepromWriteDone);
  ShowProgress(progress_.Completed());
  link_.StartEepromRead();
}

void ProgrammingOperations::OnEepromReadStart() {
  Say(texts::kEepromReadStart);
  // Chips with separate EEPROM buffers read kEepromTransferBytes into eeprom_read; the others read
  // the EEPROM block inside the read buffer.
  if (chip() != nullptr && chip()->eeprom == shell::EepromKind::kEepromBuffers) {
    buffers_.eeprom_read.fill(common::hex::kErased);
    link_.SetTransferTotal(kEepromTransferBytes);
    link_.SetTransferDestination(buffers_.eeprom_read);
  } else {
    // The 2 KiB block and the 2 KiB after it are cleared; 2 KiB are read.
    std::fill_n(buffers_.read.begin() + shell::kEepromBlockOffset, 2 * shell::kEepromBlockSize, common::hex::kErased);
    link_.SetTransferTotal(shell::kEepromBlockSize);
    link_.SetTransferDestination({buffers_.read.data() + shell::kEepromBlockOffset, shell::kEepromBlockSize});
  }
  // The bar moves to 0 but shows only when the write before has shown it.
  ShowProgress({progress_.shown() ? Operation::kRead : Operation::kNone, 0, link_.transfer_total()});
}

void ProgrammingOperations::OnEepromReadDone() {
  Say(texts::kEepromReadDone);
  ShowProgress(progress_.Completed());
  // Verification runs only after a write; a plain EEPROM read only shows the table.
  if (flags_.eeprom_write) {
    VerifyEeprom(kEepromTransferBytes);
    flags_.eeprom_write = false;
  }
  Finish();
  const auto read = images::EepromReadData(buffers_, IC_type());
  // Separate buffers show kEepromTransferBytes; a flash-block EEPROM shows all of its read data,
  // cut to what exists.
  const std::size_t shown =
      chip() != nullptr && chip()->eeprom == shell::EepromKind::kEepromBuffers ? kEepromTransferBytes : read.size();
  view_.ShowEepromTable(EepromTable::kRead, read.first(std::min(shown, read.size())));
}

// Only the bytes the write sent are compared: it always sends 1 KiB, and the
// ZQ3105 and ZQ3106 groups read 2 KiB back, whose second half was never
// written and must not decide the outcome.
void ProgrammingOperations::VerifyEeprom(std::uint32_t count) {
  const auto written = images::EepromWriteData(buffers_, IC_type());
  const auto read = images::EepromReadData(buffers_, IC_type());
  // n is the smallest of the three lengths, so neither span is cut past its end.
  const std::size_t n = std::min<std::size_t>({count, written.size(), read.size()});
  // Addresses count from the EEPROM's first byte, wherever the buffers keep it.
  const Comparison found = Compare(written.first(n), read.first(n));
  Say(texts::kCheckStart.zh);
  Say(Format(texts::kEepromCheckCount, found.differing));
  if (found.first) ShowFirstDifference(*found.first);
  Say(texts::kCheckEnd.zh);
  if (found.differing != 0) {
    Say(texts::kEepromWriteFailed);
    Say(texts::kCheckConnection.zh);
    view_.ShowResult(ResultPicture::kNg);
    // Fail comes last, after kCheckConnection, so the connection line, not kEepromWriteFailed,
    // becomes the failure text.
    Fail();
  } else {
    Say(texts::kEepromWriteOk);
    view_.ShowResult(ResultPicture::kOk);
  }
}

void ProgrammingOperations::OnEraseSystem(const Report& answer) {
  // In answer byte 2, 2 means erased and 1 means not erased. Any other value fails without a line
  // of its own, so failure_ keeps the last line said before it.
  if (answer[2] == kSerialErased) {
    Say(texts::kSerialEraseOk);
  } else {
    if (answer[2] == kSerialNotErased) Say(texts::kSerialEraseFailed);
    Fail();
  }
  Finish();
}

}  // namespace workstation::operations

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/private_profile.h"
#include "common/text/language.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/images/file_dialogs.h"
#include "workstation/images/open_image.h"
#include "workstation/images/programming_buffers.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/link_events.h"
#include "workstation/operations/answer_bytes.h"
#include "workstation/operations/programming_view.h"
#include "workstation/shell/workstation_state.h"

namespace workstation::operations {

// How the last operation ended, for callers that script the page.
enum class OperationOutcome {
  kNone,  // nothing ran yet, or still running
  kSucceeded,
  kFailed,    // refused, a failed check or a verification mismatch
  kTimedOut,  // a transfer gave up waiting
};

// The programming page's operations: each button sets its flag and sends the
// first command; every status the link raises moves the chain on, and every
// operation ends in one finish routine. Runs on one thread (the window's or
// the command line's); the link's start notices must be handled before the
// transfer thread goes on.
class ProgrammingOperations {
 public:
  ProgrammingOperations(link::AdapterLink& link, shell::WorkstationState& state, images::ProgrammingBuffers& buffers,
                        chippages::ChipPages& pages, const common::ini::PrivateProfile& parameters,
                        ProgrammingView& view);

  // Buttons.
  // 打开文件: the Open dialog through `chooser`; nothing is loaded when it is cancelled.
  std::optional<images::OpenImageOutcome> OpenFile(images::PathChooser& chooser);
  images::OpenImageOutcome OpenFile(const std::filesystem::path& path);  // the file chosen
  // 生成量产文件: the Save dialog through `chooser`, with the time stamp of `now`.
  void CreateProductionFile(images::PathChooser& chooser,
                            std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  void OneClickWrite();    // 一键写Flash
  void ReadFlash();        // 读取Flash
  void ReadConfig();       // 读配置字
  void WriteConfig();      // 写配置字
  void WriteEeprom();      // 写EEPROM
  void ReadEeprom();       // 读EEPROM
  void EraseSerialCode();  // 擦除串码
  void PowerOn3V();
  void PowerOn5V();
  void PowerOff();
  void ToggleTrimMode();  // 进入修调 / 退出修调
  void WriteTrim();       // 写修调

  // The chip list changed IC_type (or a production file did): the EEPROM
  // buttons and tables follow the chip, and the pages are switched.
  void SwitchChip();

  // The program's language changed: the page's buttons, frames and buffer
  // panes say it in the new one (a dump that was shown is replaced).
  void SwitchLanguage();

  // Every status of the link, in the order it was raised.
  void HandleStatus(const link::LinkStatus& status);

  [[nodiscard]] OperationOutcome outcome() const { return outcome_; }
  [[nodiscard]] bool trim_mode() const { return trim_mode_; }
  [[nodiscard]] std::span<const std::uint8_t> config_copy() const { return config_copy_; }
  // The line that said why the last operation failed; empty when it did not.
  [[nodiscard]] const std::string& failure() const { return failure_; }
  // The configuration bytes the last one-click write's configuration stage
  // sent; none when it did not get that far, or the chip has no such stage.
  [[nodiscard]] std::span<const std::uint8_t> stage_sent() const { return stage_sent_; }

 private:
  struct Flags {
    bool write_flash = false;
    bool read_flash = false;
    bool read_config = false;
    bool eeprom_write = false;
    bool eeprom_read = false;
    bool write_config = false;
    bool serial_erase = false;
    bool config_stage = false;
  };

  [[nodiscard]] int IC_type() const { return state_.IC_type; }
  [[nodiscard]] common::text::Language language() const { return state_.language; }
  [[nodiscard]] const shell::ChipEntry* chip() const;  // nullptr for a damaged IC_type
  [[nodiscard]] const shell::ProgrammingFacts& facts() const;
  [[nodiscard]] bool HasEeprom() const;

  void Say(const common::text::TextPair& text);
  void Say(std::string_view line);
  void Say(const Lines& lines);
  void Abort(const common::text::TextPair& text);
  void Finish();
  void Fail(OperationOutcome outcome = OperationOutcome::kFailed);
  void ResetOutcome();
  void StartOperation(bool Flags::*flag);
  // A button that starts an operation: its buttons off, the picture, the flag, then CMD_READY.
  void Begin(bool Flags::*flag, std::initializer_list<int> disabled, ResultPicture picture);
  void SendReady();
  void EnableProgrammingButtons(bool enabled);
  void Enable(std::initializer_list<int> ids, bool enabled);
  // Every change of the progress bar goes through here, so the page knows what it shows.
  void ShowProgress(const common::progress::Progress& progress);
  void ShowTransferProgress();
  void ApplyOpenedFile(const images::OpenImageOutcome& outcome);
  void ShowNotices(const images::Notices& notices);
  void KeepSent(std::span<const std::uint8_t> bytes);

  void OnProgrammingMode(const common::hid::Report& answer);
  void OnConfigData(const common::hid::Report& answer);
  void OnReadBack(const common::hid::Report& answer);
  void AfterGoodReadBack();
  void OnEraseMain(const common::hid::Report& answer);
  void OnCfg0(const common::hid::Report& answer);
  void OnEraseInfo(const common::hid::Report& answer);
  void OnConfigWordAnswer(const common::hid::Report& answer);
  void OnWriteStart();
  void OnWriteDone();
  void OnReadStart();
  void OnReadDone();
  void VerifyFlash(std::uint32_t count);
  void ShowFirstDifference(const link::ByteDifference& difference);
  void OnPower(const common::hid::Report& answer, const common::text::TextPair& ok,
               const common::text::TextPair& failed);
  void OnTrim(const common::hid::Report& answer);
  void OnEraseEeprom(const common::hid::Report& answer);
  void OnEepromWriteStart();
  void OnEepromWriteDone();
  void OnEepromReadStart();
  void OnEepromReadDone();
  void VerifyEeprom(std::uint32_t count);
  void OnEraseSystem(const common::hid::Report& answer);

  link::AdapterLink& link_;
  shell::WorkstationState& state_;
  images::ProgrammingBuffers& buffers_;
  chippages::ChipPages& pages_;
  const common::ini::PrivateProfile& parameters_;
  ProgrammingView& view_;

  Flags flags_;
  bool config_second_step_ = false;  // a configuration-word write waits for its CMD_WRITE_CFG0 answer
  bool trim_mode_ = false;
  std::array<std::uint8_t, 52> config_copy_{};
  std::size_t sent_count_ = 0;  // bytes of the copy the last write sent
  std::uint8_t main_password_ = 0;
  bool eeprom_enabled_ = false;
  std::uint8_t eeprom_size_code_ = 0;
  std::uint32_t read_total_ = 0;
  common::progress::Progress progress_;  // the bar as the page shows it
  OperationOutcome outcome_ = OperationOutcome::kNone;
  std::string last_said_;
  std::string failure_;
  std::vector<std::uint8_t> stage_sent_;
};

}  // namespace workstation::operations

#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>

#include "workstation/cli/command.h"
#include "workstation/images/write_image.h"

namespace workstation::cli {

// Message-list lines on stdout, message boxes on stderr; a box that repeats
// a line already printed is not printed twice.
inline void PrintNotices(const CommandContext& context, const images::Notices& notices) {
  for (auto notice = notices.begin(); notice != notices.end(); ++notice) {
    if (notice->kind == images::Notice::Kind::kMessageList) {
      context.out << notice->text << '\n';
    } else if (std::none_of(notices.begin(), notice,
                            [&](const images::Notice& earlier) { return earlier.text == notice->text; })) {
      context.err << notice->text << '\n';
    }
  }
}

[[nodiscard]] inline nlohmann::json NoticeTexts(const images::Notices& notices) {
  nlohmann::json texts = nlohmann::json::array();
  for (const images::Notice& notice : notices) texts.push_back(notice.text);
  return texts;
}

}  // namespace workstation::cli

#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "workstation/link/link_events.h"

namespace workstation::gui {

// What the window does with the link's events, on its own thread.
class LinkEventReceiver {
 public:
  virtual ~LinkEventReceiver() = default;
  virtual void OnLinkStatus(const link::LinkStatus& status) = 0;
  virtual void OnDebugStatus(const link::DebugStatus& status) = 0;
  virtual void OnMessageBox(const std::string& text) = 0;
};

// The link's events as a window takes them: posted ones are queued onto the
// thread this object lives on; a sent one (a transfer's start notice) holds
// the link's thread until the window has handled it. Once closed, nothing is
// delivered any more and every waiting sender goes on, so a link that is
// being closed never waits for a window that is gone.
class QtLinkSink final : public QObject, public link::LinkEventSink {
  Q_OBJECT

 public:
  explicit QtLinkSink(LinkEventReceiver& receiver, QObject* parent = nullptr);

  void PostLinkStatus(const link::LinkStatus& status) override;
  void SendLinkStatus(const link::LinkStatus& status) override;
  void PostDebugStatus(const link::DebugStatus& status) override;
  void ShowMessageBox(const std::string& text) override;

  void Close();

 private:
  void Post(std::function<void()> deliver);

  LinkEventReceiver& receiver_;
  std::atomic<bool> closed_ = false;
  std::mutex mutex_;
  std::condition_variable handled_;
};

}  // namespace workstation::gui

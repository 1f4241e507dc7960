#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <string>
#include <vector>

#include "workstation/link/link_events.h"
#include "workstation/session/workstation_session.h"

namespace gui_test {

// The link's events on the thread that made the sink, as a window receives
// them: posts become queued calls, a start notice a blocking-queued one.
// Until a session is attached, and once it is detached, events are dropped;
// so are calls still queued when the sink goes.
class QtLinkSink final : public workstation::link::LinkEventSink {
 public:
  std::vector<std::string> link_boxes;  // the link's own message boxes

  void Attach(workstation::session::WorkstationSession* session) { session_ = session; }

  void PostLinkStatus(const workstation::link::LinkStatus& status) override {
    QMetaObject::invokeMethod(
        &context_, [this, status] { Deliver(status); }, Qt::QueuedConnection);
  }
  void SendLinkStatus(const workstation::link::LinkStatus& status) override {
    // A send from the window's own thread would wait for itself.
    const auto how =
        QThread::currentThread() == context_.thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    QMetaObject::invokeMethod(
        &context_, [this, status] { Deliver(status); }, how);
  }
  void PostDebugStatus(const workstation::link::DebugStatus& status) override {
    QMetaObject::invokeMethod(
        &context_, [this, status] { Deliver(status); }, Qt::QueuedConnection);
  }
  void ShowMessageBox(const std::string& text) override {
    QMetaObject::invokeMethod(
        &context_, [this, text] { link_boxes.push_back(text); }, Qt::QueuedConnection);
  }

 private:
  template <typename Status>
  void Deliver(const Status& status) {
    if (session_ != nullptr) session_->Handle(status);
  }

  QObject context_;
  workstation::session::WorkstationSession* session_ = nullptr;
};

}  // namespace gui_test

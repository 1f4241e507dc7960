/*
 * Delivers link events to a LinkEventReceiver on the thread this object lives on, by queuing
 * lambdas through Qt's event loop. SendLinkStatus also blocks its caller until the receiver has
 * run or Close is called. closed_ is checked when posting and again when the queued call runs, and
 * Close wakes any waiting sender under mutex_.
 */
#include "workstation/gui/qt_link_sink.h"

#include <QThread>
#include <memory>

namespace workstation::gui {

QtLinkSink::QtLinkSink(LinkEventReceiver& receiver, QObject* parent) : QObject(parent), receiver_(receiver) {}

void QtLinkSink::Post(std::function<void()> deliver) {
  if (closed_) return;
  QMetaObject::invokeMethod(
      this,
      [this, deliver = std::move(deliver)] {
        // Checked again here because Close may come between queuing and running.
        if (!closed_) deliver();
      },
      Qt::QueuedConnection);
}

void QtLinkSink::PostLinkStatus(const link::LinkStatus& status) {
  Post([this, status] { receiver_.OnLinkStatus(status); });
}

void QtLinkSink::SendLinkStatus(const link::LinkStatus& status) {
  // On the object's own thread, queuing and then waiting would deadlock, so the receiver is called
  // directly.
  if (QThread::currentThread() == thread()) {
    if (!closed_) receiver_.OnLinkStatus(status);
    return;
  }
  // Shared so the flag outlives this frame when Close ends the wait before the queued call is
  // destroyed.
  auto done = std::make_shared<bool>(false);
  Post([this, status, done] {
    receiver_.OnLinkStatus(status);
    const std::lock_guard lock(mutex_);
    *done = true;
    handled_.notify_all();
  });
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wakeups and a notify that came before the wait began.
  handled_.wait(lock, [&] { return *done || closed_; });
}

void QtLinkSink::PostDebugStatus(const link::DebugStatus& status) {
  Post([this, status] { receiver_.OnDebugStatus(status); });
}

void QtLinkSink::ShowMessageBox(const std::string& text) {
  Post([this, text] { receiver_.OnMessageBox(text); });
}

void QtLinkSink::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  handled_.notify_all();
}

}  // namespace workstation::gui

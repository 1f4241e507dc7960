#pragma once

#include <QObject>
#include <atomic>
#include <functional>

#include "updater/link/update_events.h"

namespace updater::gui {

// The statuses of the link's reader and the update thread, queued onto the
// thread this object lives on, in the order they were posted. Once closed,
// nothing more is delivered, so a thread that ends after its window does not
// reach into it.
class QtUpdateSink final : public QObject, public link::UpdateEventSink {
  Q_OBJECT

 public:
  using Receiver = std::function<void(const link::UpdateStatus&)>;
  explicit QtUpdateSink(Receiver receiver, QObject* parent = nullptr);

  void PostUpdateStatus(const link::UpdateStatus& status) override;
  void Close() { closed_ = true; }

 private:
  Receiver receiver_;
  std::atomic<bool> closed_ = false;
};

}  // namespace updater::gui

/*
 * Queues each status onto the sink's thread, in order; closed_ is checked both when posting and
 * again on delivery, so a Close between the two still drops it.
 */
#include "updater/gui/qt_update_sink.h"

namespace updater::gui {

QtUpdateSink::QtUpdateSink(Receiver receiver, QObject* parent) : QObject(parent), receiver_(std::move(receiver)) {}

void QtUpdateSink::PostUpdateStatus(const link::UpdateStatus& status) {
  if (closed_) return;
  QMetaObject::invokeMethod(
      this,
      [this, status] {
        if (!closed_) receiver_(status);
      },
      Qt::QueuedConnection);
}

}  // namespace updater::gui

#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace common::gui {

// One running copy per user and program: the first start holds a lock file
// and listens on a local socket; a later start finds the lock taken, tells
// the running copy to come to the front, and ends.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // `key` names the program and the user ("orvik-alice"); the lock file lies
  // in `directory`, and on Unix the socket too, so that copies that keep
  // their lock elsewhere (another runtime folder) never meet.
  SingleInstance(const QString& key, const QString& directory, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this is the first copy (it now listens for later ones); false
  // when another copy runs and was asked to come to the front.
  bool Claim();

 signals:
  // A later start asked this copy to come to the front.
  void activationRequested();

 private:
  void HandOver() const;

  const QString server_name_;
  QLockFile lock_;
  QLocalServer server_;
};

// The key of a program for the user running it.
[[nodiscard]] QString InstanceKey(const QString& program);
// Where the lock file lies: the session's runtime folder. Windows has none
// (Qt answers the home folder, where a lock file would clutter the user's
// own files): the user's temporary folder stands in.
[[nodiscard]] QString InstanceDirectory();

}  // namespace common::gui

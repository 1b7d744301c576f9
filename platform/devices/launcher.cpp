/*
 * Starts a helper program detached from the till, its output discarded, once its executable has
 * been found; a sound is played by the same start, after checking that the file exists.
 */
#include "platform/devices/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sp::devices {

bool startDetached(const QString& command, const QString& extraArgument) {
  QStringList args = QProcess::splitCommand(command.trimmed());
  if (args.isEmpty()) return false;
  const QString program = QStandardPaths::findExecutable(args.takeFirst());
  if (program.isEmpty()) return false;
  // Added after the split, so a file path with blanks stays one argument.
  if (!extraArgument.isEmpty()) args << extraArgument;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  return p.startDetached();
}

bool playSound(const QString& player, const QString& file) {
  if (file.trimmed().isEmpty() || !QFileInfo(file).isFile()) return false;
  return startDetached(player, file);
}

}  // namespace sp::devices

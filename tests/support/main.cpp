// One main for every test program: a QApplication on the offscreen platform, then the tests.
// The offscreen screen is a store's 1024x768 one, so that windows are laid out and fitted for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  QTemporaryDir dir;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (dir.isValid() && f.open(QIODevice::WriteOnly)) {
      f.write(
          R"({"screens":[{"name":"store","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
      f.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::toNativeSeparators(config).toLocal8Bit());
    } else {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

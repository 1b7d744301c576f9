// Makes the shipped help table from its readable text: helpmake <helpzq.txt> <helpzq.dbf>.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "frame/messages/help.h"

// Reads the whole text as UTF-8, parses it and writes the table; exits with 2 on a wrong argument
// count and 1 on a failed step.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpmake <helpzq.txt> <helpzq.dbf>\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "helpmake: cannot read %s\n", argv[1]);
    return 1;
  }
  QString error;
  const auto topics = sp::frame::parseHelpText(QString::fromUtf8(in.readAll()), &error);
  // The table is written only if parsing gave topics; either failure leaves its reason in error.
  if (!topics || !sp::frame::writeHelpTable(QString::fromLocal8Bit(argv[2]), *topics, &error)) {
    std::fprintf(stderr, "helpmake: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

// Makes the sample data folder from its fixture: smpmake <fixture.json> <folder>.
#include <QCoreApplication>
#include <cstdio>

#include "admin/carryoversample.h"
#include "schema/builder.h"

// Answers 2 for a wrong argument count, 1 when makeSample fails and 0 on success. argc is 3 for
// two arguments, since argv[0] is the program itself.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: smpmake <fixture.json> <folder>\n");
    return 2;
  }
  sp::schema::registerAll();
  QString error;
  if (!sp::admin::makeSample(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
    std::fprintf(stderr, "smpmake: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

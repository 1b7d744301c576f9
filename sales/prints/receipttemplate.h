#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include "sales/prints/receiptprinter.h"

#include "platform/db/decimal.h"

namespace sp::frame {
class Workspace;
}

namespace sp::sales {

// The site's receipt template for the second printer.
class ReceiptTemplate {
 public:
  // The template's text; error gets the first line that does not compile.
  static ReceiptTemplate parse(const QString& text, QString* error);
  bool isValid() const { return valid_; }
  // The body for the current document of the workspace, in Big5, each line ended by CR LF.
  QByteArray render(frame::Workspace& ws, QString* error) const;

 private:
  struct Piece {
    bool lineBlock = false;
    QStringList lines;
  };
  QList<Piece> pieces_;
  bool valid_ = false;
};

}  // namespace sp::sales

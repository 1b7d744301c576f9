#pragma once
// Barcodes drawn by the report runtime itself: Code 39 and Code 128.
#include <QString>
#include <QVector>

namespace sp::report {

// Widths of the bars and spaces in modules, bar first, without quiet zones.
struct BarcodePattern {
  QVector<int> widths;
  int modules() const;
  bool isEmpty() const { return widths.isEmpty(); }
};

// Code 39 with start/stop "*"; lower-case letters are taken as capitals. Wide bars are 3 modules.
// Empty pattern and a message when the text holds a character Code 39 cannot show.
BarcodePattern encodeCode39(const QString& text, QString* error);

// Code 128 (sets B and C, switching to C for runs of at least four digits), with its check symbol.
// Characters outside printable ASCII are refused.
BarcodePattern encodeCode128(const QString& text, QString* error);

// Symbol values of a Code 128 encoding, start to check symbol (for tests and diagnostics).
QVector<int> code128Values(const QString& text, QString* error);

}  // namespace sp::report

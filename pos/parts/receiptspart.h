#pragma once
// The receipts of the ordering screen: the prints of one opening of the screen, their notes
// shown as status windows, and the print area Shape47 ("收據") over the bill on screen.
#include <QString>

namespace sp::pos {

class OrderingScreen;
class ReceiptPrints;
struct ReceiptOutput;

// The report output as the program stands now (layout folders, date style, working date).
ReceiptOutput receiptOutput(const QString& pdfFolder = {});
// The prints' notes as status windows that do not wait.
void showReceiptNotes(ReceiptPrints& prints);
// The prints of one opening of the screen (made on first use, ended with it).
ReceiptPrints& receiptPrints(OrderingScreen& screen);
// The receipt key and the print area: the bill on screen, printed by the slots.
void printScreenBill(OrderingScreen& screen);

void installReceipts(OrderingScreen& screen);

}  // namespace sp::pos

// Barcodes: the GS1 check digit, the EAN-13 generator over its stored serial, the check-digit
// warning and the warning about a barcode another item carries.
#include "masters/goods/barcodes.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

TEST(Gs1CheckDigit, Ean13AndEan8WeighFromTheRight) {
  EXPECT_EQ(gs1CheckDigit("400638133393"), 1);
  EXPECT_EQ(gs1CheckDigit("9638507"), 4);
  EXPECT_EQ(gs1CheckDigit("200000000018"), 3);
  EXPECT_EQ(gs1CheckDigit("009870654320"), 4);
  EXPECT_EQ(gs1CheckDigit("000000000000"), 0);
  EXPECT_EQ(gs1CheckDigit(""), -1);
  EXPECT_EQ(gs1CheckDigit("12345678901X"), -1);
}

struct EanCase {
  const char* name;
  const char* box;
  const char* stored;
  const char* expectBox;    // empty: refused, box unchanged
  const char* expectStore;  // "-": the stored serial is left as it was
  const char* message;
};

TEST(Getean13, BoxAndStoredSerial) {
  const EanCase cases[] = {
      {"next of the stored serial", "", "200000000017", "2000000000183", "200000000018", ""},
      {"leading zeros stay", "", "009870654320", "0098706543211", "009870654321", ""},
      {"typed start of a series", "009870654320", "200000000017", "0098706543204", "009870654320", ""},
      {"typed start with blanks around", " 009870654320 ", "", "0098706543204", "009870654320", ""},
      {"13 digits typed", "0098706543204", "200000000017", "", "-", "請輸入12碼流水號!"},
      {"short text typed", "12345", "200000000017", "", "-", "請輸入12碼流水號!"},
      {"non-digits typed", "ABCDEFGHIJKL", "200000000017", "", "-", "請輸入12碼流水號!"},
      {"no stored serial", "", "", "", "-", "請輸入啟始12碼流水號!"},
      {"short stored serial is cleared", "", "12345", "", "", "請輸入啟始12碼流水號!"},
      {"non-digit stored serial is cleared", "", "20000000001X", "", "", "請輸入啟始12碼流水號!"},
      {"last serial", "", "999999999998", "9999999999994", "999999999999", ""},
      {"no serial after the last", "", "999999999999", "", "-", "代號流水號已達上限,請調整代號編號設定"},
  };
  for (const EanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Ean13Result r = getean13(c.box, c.stored);
    EXPECT_EQ(r.ok, QString(c.expectBox) != "");
    EXPECT_EQ(r.box, c.expectBox);
    EXPECT_EQ(r.serialChanged, QString(c.expectStore) != "-");
    if (r.serialChanged) {
      EXPECT_EQ(r.serial, c.expectStore);
    }
    EXPECT_EQ(r.message.mid(1), c.message);
  }
  // The messages keep their kind letters.
  EXPECT_EQ(getean13("1", "").message, "W請輸入12碼流水號!");
  EXPECT_EQ(getean13("", "999999999999").message, "S代號流水號已達上限,請調整代號編號設定");
}

TEST(BarcodeCheckWarning, WrongCheckDigitOfEan13AndEan8) {
  const QString warn = "S 條碼檢查碼不符,請確認條碼編號";
  EXPECT_EQ(barcodeCheckWarning("4006381333931"), "");
  EXPECT_EQ(barcodeCheckWarning("96385074"), "");
  EXPECT_EQ(barcodeCheckWarning("4006381333932"), warn);  // check digit changed
  EXPECT_EQ(barcodeCheckWarning("4006381335931"), warn);  // a data digit changed
  EXPECT_EQ(barcodeCheckWarning("96385075"), warn);
  EXPECT_EQ(barcodeCheckWarning("96386074"), warn);
  EXPECT_EQ(barcodeCheckWarning(" 96385075 "), warn);
  // Other lengths and texts are no EAN: nothing to check.
  for (const char* other : {"", "   ", "400638133393", "40063813339310", "9638507", "ABCDEFGH", "400638133393X"})
    EXPECT_EQ(barcodeCheckWarning(other), "") << other;
}

class DuplicateBarcode : public MastersDb {};

TEST_P(DuplicateBarcode, WarnsWithTheOtherItemsCode) {
  add("goods", {{"goodno", "G1"}, {"gbarcode", "4006381333931"}});
  add("goods", {{"goodno", "G2"}, {"gbarcode", "4006381333931"}});
  add("goods", {{"goodno", "G3"}, {"gbarcode", "96385074"}});
  const QString head = "S 有相同之條碼編號,貨品代號為 ";
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "4006381333931", "NEW"), head + "G1");  // the first in stored order
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "4006381333931", "G2"), head + "G1");
  // The item's own row coming first does not hide another item with the barcode.
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "4006381333931", "G1   "), head + "G2");
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "96385074", "G3"), "");
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "9638507", "NEW"), "");  // the whole barcode must match
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "96385074   ", "NEW"), head + "G3");
  EXPECT_EQ(duplicateBarcodeWarning(*db_, "  ", "NEW"), "");
  // Leaving the box: the check digit first, then the other item.
  add("goods", {{"goodno", "G4"}, {"gbarcode", "96385075"}});
  EXPECT_EQ(barcodeLeaveWarnings(*db_, "96385075", "NEW"),
            (QStringList{"S 條碼檢查碼不符,請確認條碼編號", head + "G4"}));
  EXPECT_EQ(barcodeLeaveWarnings(*db_, "96385075", "G4"), QStringList{"S 條碼檢查碼不符,請確認條碼編號"});
  EXPECT_EQ(barcodeLeaveWarnings(*db_, "96385074", "G3"), QStringList{});
}

MASTERS_BACKENDS(DuplicateBarcode);

}  // namespace

#pragma once
// A fresh ST with the goods-side tables on each backend, the flag strings of a new install,
// a message recorder, and helpers to add rows and read them back.
#include "support/datafixture.h"

namespace sp::masters::test {

using sp::test::dec;
using sp::test::Row;
using sp::test::Val;

class MastersDb : public sp::test::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"goods", "baseqno", "goodkseq", "ctm", "ctmkseq", "endsales", "posgset", "bom", "bitem"});
  }
};

#define MASTERS_BACKENDS(Suite) DATA_BACKENDS(Suite)

}  // namespace sp::masters::test
